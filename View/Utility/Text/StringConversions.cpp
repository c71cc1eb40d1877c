/*
 * Converts between the string types, with UTF-8 as the byte encoding throughout. The functions
 * differ in how they treat zero characters and invalid input: some stop at the first zero, some
 * carry it along, and the two strict decoders return an empty string instead of replacement
 * characters.
 */
#include "View/Utility/Text/StringConversions.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <codecvt>
#include <iostream>
#include <locale>
#include <stdexcept>

namespace Common {

QString toQString(const std::string& text)
{
    // No length is passed, so decoding ends at the first zero byte, whereas toUtf8StdString passes
    // its size and keeps zeros.
    return QString::fromUtf8(text.c_str());
}

std::string toStdString(const QString& text)
{
    return toUtf8StdString(text);
}

std::string toUtf8StdString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QByteArray toUtf8ByteArray(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).toUtf8();
}

std::wstring toStdWString(const QString& text)
{
    std::wstring wide = text.toStdWString();
    const std::size_t zero = wide.find(L'\0');
    if (zero != std::wstring::npos)
        wide.resize(zero);
    return wide;
}

QString fromStdWString(const std::wstring& text)
{
    return QString::fromWCharArray(text.c_str());
}

std::wstring utf8ToWide(const std::string& text)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    std::wstring_convert<std::codecvt_utf8<wchar_t>> converter;
    try {
        std::wstring wide = converter.from_bytes(text);
        // With "a" followed by a lone 0xC3, converted() is 1 while the size is 2.
        if (converter.converted() == text.size())
            return wide;
        // A sequence cut off at the end is not an error to the converter.
        std::cout << "wstring_convert::from_bytes: incomplete UTF-8 sequence" << std::endl;
    } catch (const std::range_error& error) {
        std::cout << error.what() << std::endl;
    }
    return {};
#pragma GCC diagnostic pop
}

std::wstring toWideString(const std::string& text)
{
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    // Given a state, the decoder holds back a sequence cut off at the end and counts it in
    // remainingChars.
    QTextCodec::ConverterState state;
    const QString decoded = utf8->toUnicode(text.data(), static_cast<int>(text.size()), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return {};
    return decoded.toStdWString();
}

QString tr(const QString& resourceId)
{
    // The temporary byte array lives until the call returns, so the pointer stays valid.
    return QCoreApplication::translate("QObject", resourceId.toUtf8().constData());
}

} // namespace Common

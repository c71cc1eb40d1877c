#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Conversions between the program's string types: UTF-8 byte strings
// (std::string), the toolkit's UTF-16 strings and wide strings. They keep no
// state and may be called from any thread, except tr, which reads the
// installed catalogue.
namespace Common {

// UTF-8 decoded up to the first zero byte.
QString toQString(const std::string& text);
// The UTF-8 encoding of every character.
std::string toStdString(const QString& text);
std::string toUtf8StdString(const QString& text);
// Decoded as UTF-8 and encoded again; invalid sequences become U+FFFD.
QByteArray toUtf8ByteArray(const std::string& text);
// The characters up to the first zero character.
std::wstring toStdWString(const QString& text);
QString fromStdWString(const std::wstring& text);
// Strict UTF-8 decoding with the standard library's converter: on an invalid
// sequence the converter's message is written to standard output and the
// result is empty.
std::wstring utf8ToWide(const std::string& text);
// Strict UTF-8 decoding; empty for invalid input.
std::wstring toWideString(const std::string& text);

// The catalogue text of a resource id (context "QObject"); the id itself when
// the catalogue has none.
QString tr(const QString& resourceId);

} // namespace Common

/*
 * Cuts, joins, shortens and composes short display texts. The device texts build on each other:
 * widgetInfoText begins with deviceIdentifierLine, which picks a label format and fills it from
 * deviceIdentifierText. These ask the current DeviceLink about the id on each call, while
 * splitting, joining and eliding work on their arguments alone.
 */
#include "View/Utility/Text/TextBuilders.h"

#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Text/StringConversions.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <ctime>

namespace Common {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // After a trailing separator start equals the size, which substr accepts and answers with an
    // empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Testing the index rather than whether text is empty keeps leading empty pieces: "" and
        // "a" joined by ',' give ",a".
        if (i > 0)
            text += separator;
        text += pieces[i];
    }
    return text;
}

QString elideText(const QString& text, int lineLength, int lineCount)
{
    if (text.size() <= lineLength || lineLength < 1 || lineCount < 1)
        return text;
    QStringList lines;
    int position = 0;
    while (position < text.size() && lines.size() < lineCount) {
        lines << text.mid(position, lineLength);
        position += lineLength;
    }
    // "abcdefghij" with length 4 and count 2 stops at position 8 of 10, so "efgh" becomes "e...".
    if (position < text.size())
        lines.last() = lines.last().left(std::max(0, lineLength - 3)) + QStringLiteral("...");
    return lines.join(QLatin1Char('\n'));
}

QString elideToWidth(const QString& text, const QFontMetrics& metrics, int limit)
{
    int count = text.size();
    // The limit applies to the prefix alone; the dots come on top of it.
    while (count > 0 && metrics.horizontalAdvance(text.left(count)) > limit)
        --count;
    if (count == text.size())
        return text;
    return text.left(count) + QStringLiteral("...");
}

std::string timestampText()
{
    const std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1))
        return {};
    std::tm local {};
    if (!localtime_r(&now, &local))
        return {};
    // Fourteen digits and the terminating zero take 15 bytes.
    char buffer[16];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &local);
    return std::string(buffer, length);
}

std::string deviceIdentifierText(std::uint32_t deviceId)
{
    const DeviceLink& link = DeviceLink::current();
    if (link.classifyUnitId(deviceId) == 1)
        return link.unitIdText(deviceId);
    // The number is not padded: 0x0A3F gives "A3F".
    return QString::number(link.unitIdLow16(deviceId), 16).toUpper().toStdString();
}

QString deviceIdentifierLine(const std::string& deviceName, std::uint32_t deviceId)
{
    // This is the same test as in deviceIdentifierText, so label and identifier agree.
    const bool byAddress = DeviceLink::current().classifyUnitId(deviceId) == 1;
    const QString format = tr(byAddress ? QStringLiteral("ID_RESSTR_SUBWINDOWDEVICES_LABELMANUALID")
                                        : QStringLiteral("ID_RESSTR_SUBWINDOWDEVICES_LABELAUTOID"));
    // Both arguments are filled in one pass, so a "%2" inside a device name stays as it is.
    return format.arg(toQString(deviceName), toQString(deviceIdentifierText(deviceId)));
}

std::string deviceModelName(std::uint32_t deviceId)
{
    return DeviceLink::current().deviceModelText(deviceId);
}

QString widgetInfoText(std::uint32_t deviceId, const std::string& deviceName, const QString& line,
                       const std::vector<std::pair<QString, QString>>& pairs)
{
    QStringList lines {deviceIdentifierLine(deviceName, deviceId), line};
    for (const auto& pair : pairs)
        lines << pair.second;
    return lines.join(QLatin1Char('\n'));
}

} // namespace Common

#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QFontMetrics;

// Short text builders shared by the windows, dialogs and widgets.
namespace Common {

// Cut at every separator; empty pieces are kept and the piece after the last
// separator is always added ("" gives one empty piece).
std::vector<std::string> split(const std::string& text, char separator);
// The pieces with the separator between them.
std::string join(const std::vector<std::string>& pieces, char separator);

// Wraps the text into lines of `lineLength` characters, at most `lineCount`
// of them; when text remains, the last line ends in "..." and keeps
// `lineLength` characters. A text that fits, or a length or count below 1,
// is returned unchanged.
QString elideText(const QString& text, int lineLength, int lineCount);

// The longest prefix of the text whose width fits `limit`, followed by "..."
// when it is shorter than the text; "..." alone when not even one character
// fits.
QString elideToWidth(const QString& text, const QFontMetrics& metrics, int limit);

// The local time as 14 digits, "%Y%m%d%H%M%S"; empty when the clock fails.
std::string timestampText();

// A device's identifier as shown: the address text for an IP-address id,
// otherwise the low 16 bits in upper-case hexadecimal.
std::string deviceIdentifierText(std::uint32_t deviceId);
// "%1 (IP : %2)" or "%1 (ID : %2)" with the name and the identifier.
QString deviceIdentifierLine(const std::string& deviceName, std::uint32_t deviceId);
// The project device's model name.
std::string deviceModelName(std::uint32_t deviceId);
// The identifier line, the given line, then the second text of every pair,
// joined by "\n".
QString widgetInfoText(std::uint32_t deviceId, const std::string& deviceName, const QString& line,
                       const std::vector<std::pair<QString, QString>>& pairs);

} // namespace Common

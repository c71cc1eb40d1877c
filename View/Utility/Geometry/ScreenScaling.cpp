#include "View/Utility/Geometry/ScreenScaling.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Common {

namespace {

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int widthOfAtSign()
{
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    QFont font;
    font.fromString(QStringLiteral("Noto Sans,8"));
    label.setFont(font);
    return label.fontMetrics().horizontalAdvance(QLatin1Char('@'));
}

} // namespace

int scaleByFontMetrics(int n)
{
    return clampToInt(static_cast<std::int64_t>(n) * widthOfAtSign());
}

int scaledSizeFor(int n, int atWidth)
{
    // Integer division truncates toward zero, as "x 0.1, truncated" does.
    return clampToInt(static_cast<std::int64_t>(n) * atWidth / 10);
}

int scaledSize(int n)
{
    return scaledSizeFor(n, widthOfAtSign());
}

QSize splashImageSizeFor(int atWidth)
{
    return QSize(std::max(scaledSizeFor(800, atWidth), 800), std::max(scaledSizeFor(400, atWidth), 400));
}

QSize splashImageSize()
{
    static const QSize size = splashImageSizeFor(widthOfAtSign());
    return size;
}

QSize listIconSize()
{
    return QSize(scaledSize(35), scaledSize(35));
}

QSize messageIconSize()
{
    return QSize(scaledSize(40), scaledSize(40));
}

int pointsToPagePixels(int points)
{
    // Multiply first: p / 72 x 96 in integers would give 0 for every font.
    return clampToInt(static_cast<std::int64_t>(points) * 96 / 72);
}

QFont fontFromString(const QString& description)
{
    const QStringList fields = description.split(QLatin1Char(','));
    const int points = fields.size() < 2 ? 10 : fields.at(1).toInt();
    // An empty description (an item without a font of its own) is the
    // default font; Qt would warn on every such item before giving it.
    QFont font;
    if (!description.isEmpty())
        font.fromString(description);
    const int pixels = pointsToPagePixels(points);
    if (pixels > 0)
        font.setPixelSize(pixels);
    return font;
}

} // namespace Common

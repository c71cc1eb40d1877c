#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// Screen scaling: the toolkit's own high-DPI scaling is off, so every fixed
// pixel length of the shell passes through scaledSize, which follows the
// width of "@" in Noto Sans 8 pt on the screen (about 10 pixels at 96 dpi).
namespace Common {

// n times the advance width of "@" in the font "Noto Sans,8", measured anew
// on a temporary label at every call.
int scaleByFontMetrics(int n);

// scaleByFontMetrics(n) x 0.1, truncated toward zero.
int scaledSize(int n);
// The same rule for a given width of "@": n x atWidth / 10, truncated toward zero.
int scaledSizeFor(int n, int atWidth);

// The splash picture's size, computed once per process: scaledSize(800) x
// scaledSize(400), at least 800 x 400.
QSize splashImageSize();
QSize splashImageSizeFor(int atWidth);

// 35 x 35 and 40 x 40, each side scaled.
QSize listIconSize();
QSize messageIconSize();

// A font point size as page pixels: p x 96 / 72, truncated (8 -> 10, 12 -> 16).
int pointsToPagePixels(int points);

// The font of a font description text ("Noto Sans,26,-1,5,50,0,0,0,0,0")
// with its pixel size set from the description's second field (10 points when
// the text has fewer than two fields). A size that gives no positive pixel
// size leaves the description's own size.
QFont fontFromString(const QString& description);

} // namespace Common

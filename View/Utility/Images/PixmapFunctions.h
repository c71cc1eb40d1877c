#pragma once

#include <QPixmap>
#include <QSize>
#include <Qt>

namespace Common {

// A pixmap strictly wider and taller than the target is first halved (fast)
// and then scaled smoothly into the target with the aspect mode; any other
// pixmap, or an empty target, is returned unchanged.
QPixmap scaledPixmap(const QPixmap& pixmap, const QSize& target, Qt::AspectRatioMode mode);

// The largest picture the operator may import: 3000 x 2000 pixels.
constexpr int maximumImportedWidth = 3000;
constexpr int maximumImportedHeight = 2000;

// The size a picture of `size` is imported at: shrunk to fit 3000 x 2000,
// keeping its aspect ratio (first the width, then the height); a smaller
// size stays as it is.
QSize fittedToMaximumSize(const QSize& size);

// Shrinks a picture that exceeds 3000 x 2000 to fittedToMaximumSize();
// smaller pictures stay untouched.
void fitImageToMaximumSize(QPixmap& pixmap);

} // namespace Common

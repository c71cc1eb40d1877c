/*
 * Scales pixmaps down and works out the size at which a picture stays within the import limits.
 * The size is settled first by plain arithmetic, then the pixels are scaled to it in two passes,
 * with one direct pass for what the two-pass rule leaves alone.
 */
#include "View/Utility/Images/PixmapFunctions.h"

#include <algorithm>

namespace Common {

QPixmap scaledPixmap(const QPixmap& pixmap, const QSize& target, Qt::AspectRatioMode mode)
{
    if (target.isEmpty() || pixmap.width() <= target.width() || pixmap.height() <= target.height())
        return pixmap;
    const QPixmap half = pixmap.scaled(pixmap.width() / 2, pixmap.height() / 2, Qt::IgnoreAspectRatio,
                                       Qt::FastTransformation);
    return half.scaled(target, mode, Qt::SmoothTransformation);
}

QSize fittedToMaximumSize(const QSize& size)
{
    if (size.isEmpty())
        return size;
    const float ratio = static_cast<float>(size.width()) / static_cast<float>(size.height());
    QSize fitted = size;
    // A 4000 x 4000 size becomes 3000 x 3000 here and 2000 x 2000 at the height check, which
    // therefore looks at the already reduced size. The lower bound of 1 keeps a strip of 9000 x 1
    // from ending with a height of 0, which would be an empty size.
    if (fitted.width() > maximumImportedWidth)
        fitted = QSize(maximumImportedWidth, std::max(1, static_cast<int>(maximumImportedWidth / ratio)));
    if (fitted.height() > maximumImportedHeight)
        fitted = QSize(std::max(1, static_cast<int>(maximumImportedHeight * ratio)), maximumImportedHeight);
    return fitted;
}

void fitImageToMaximumSize(QPixmap& pixmap)
{
    if (pixmap.isNull() || pixmap.height() <= 0)
        return;
    const QSize size = fittedToMaximumSize(pixmap.size());
    if (size == pixmap.size())
        return;
    pixmap = scaledPixmap(pixmap, size, Qt::KeepAspectRatio);
    // A picture only one pixel larger in a direction is left alone by the
    // halving rule; scale it directly so that the limit always holds.
    if (pixmap.width() > maximumImportedWidth || pixmap.height() > maximumImportedHeight)
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace Common

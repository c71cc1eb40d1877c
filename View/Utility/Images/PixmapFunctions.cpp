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

void fitImageToMaximumSize(QPixmap& pixmap)
{
    if (pixmap.isNull() || pixmap.height() <= 0)
        return;
    const float ratio = static_cast<float>(pixmap.width()) / static_cast<float>(pixmap.height());
    QSize size = pixmap.size();
    if (size.width() > maximumImportedWidth)
        size = QSize(maximumImportedWidth, std::max(1, static_cast<int>(maximumImportedWidth / ratio)));
    if (size.height() > maximumImportedHeight)
        size = QSize(std::max(1, static_cast<int>(maximumImportedHeight * ratio)), maximumImportedHeight);
    if (size == pixmap.size())
        return;
    pixmap = scaledPixmap(pixmap, size, Qt::KeepAspectRatio);
    // A picture only one pixel larger in a direction is left alone by the
    // halving rule; scale it directly so that the limit always holds.
    if (pixmap.width() > maximumImportedWidth || pixmap.height() > maximumImportedHeight)
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace Common

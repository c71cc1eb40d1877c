#pragma once

#include "View/Utility/Images/ResourceImagesCache.h"

// Copies of the cached embedded pictures; empty ones for a path without a
// picture.
namespace Common {

inline QIcon resourceIcon(const QString& path)
{
    const QIcon* icon = ResourceImagesCache::instance().icon(path);
    return icon ? *icon : QIcon();
}

inline QPixmap resourcePixmap(const QString& path)
{
    const QPixmap* pixmap = ResourceImagesCache::instance().pixmap(path);
    return pixmap ? *pixmap : QPixmap();
}

} // namespace Common

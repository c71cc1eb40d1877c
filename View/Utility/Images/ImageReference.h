#pragma once

#include <QPair>
#include <QString>

// An image reference as the dialogs and the property editor pass it: the
// image type id ("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS" for an image stored in
// the project) and the image id in decimal. An empty pair means none.
using ImageReference = QPair<QString, QString>;

namespace Common {

inline ImageReference projectImageReference(int imageId)
{
    return {QStringLiteral("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS"), QString::number(imageId)};
}

} // namespace Common

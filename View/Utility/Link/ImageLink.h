#pragma once

#include "View/Utility/Link/InstalledLink.h"

#include <QByteArray>

#include <string>
#include <vector>

// The images stored in the open project, as the picture caches read and
// change them. All calls come from the GUI thread.
class ImageLink : public InstalledLink<ImageLink>
{
public:
    virtual ~ImageLink() = default;

    // Stores already-decoded bytes under the smallest free id and answers
    // it, or -1.
    virtual int addImage(const QByteArray& bytes) = 0;
    virtual void setImageName(int imageId, const std::string& name) = 0;
    // The stored bytes of the image; empty for an unknown id.
    virtual QByteArray imageData(int imageId) const = 0;
    virtual std::string imageName(int imageId) const = 0;
    virtual std::vector<int> imageIds() const = 0;
    virtual void removeImage(int imageId) = 0;
};

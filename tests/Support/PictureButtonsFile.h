#pragma once

// A controller file of pictures, written with the model's own writer as the
// demo file is: the demo's mixer page, alone, with its widgets replaced by
// `count` on/off buttons of side x side pixels stacked in one place, each
// showing a side x side picture, its own or one all of them share.

#include "Model/Container/ProjectFileWriter.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/ImageInfo.h"
#include "Model/ProjectConfig.h"
#include "tests/Support/MixerPageAlone.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <string>

namespace PictureButtonsFile {

// The colour of picture `index`; neighbours differ clearly.
inline QColor colourOf(int index)
{
    return QColor(30 + (index * 37) % 200, 40 + (index * 53) % 200, 50 + (index * 71) % 200);
}

// Picture `index` as PNG bytes: its colour, with a square of the next
// index's colour in its upper left quarter, so that where a picture lands
// and at what size shows in its pixels. Compressed at a low level (quality
// 70 is zlib's level 2): quick to write, and a few kilobytes.
inline QByteArray pictureBytes(int index, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colourOf(index));
    QPainter(&image).fillRect(QRect(size.width() / 8, size.height() / 8, size.width() / 4, size.height() / 4),
                              colourOf(index + 1));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 70);
    return bytes;
}

inline std::unique_ptr<ProjectConfig> build(int count, int side, bool ownPictures)
{
    auto config = MixerPageAlone::build();
    PageInfo& page = MixerPageAlone::page(*config);
    const int pictures = ownPictures ? count : 1;
    for (int index = 0; index < pictures; ++index) {
        const QByteArray bytes = pictureBytes(index, QSize(side, side));
        auto image = std::make_unique<ImageInfo>();
        image->ImageId = index;
        image->ImageName = "Picture " + std::to_string(index + 1);
        image->setData(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
        config->Images->append(std::move(image));
    }
    for (int index = 0; index < count; ++index) {
        // All in one place: the page shows them scaled, at one offset.
        const DemoWidgets::Placement place {12, 12, side, side};
        auto button = DemoWidgets::make(WIDGETTYPE_ONOFFBUTTON, "Picture " + std::to_string(index + 1), place, index);
        auto* design = button->design<OnOffButtonWidgetInfo>();
        for (BackgroundInfo* face : {design->On.get(), design->Off.get()}) {
            face->Image->Enable = true;
            face->Image->ImageId = ownPictures ? index : 0;
        }
        button->Label->Visible = false;
        page.Widgets->append(std::move(button));
    }
    return config;
}

inline bool write(const std::string& path, int count, int side, bool ownPictures)
{
    int code = 0;
    return ProjectFile::writeControllerFile(path, *build(count, side, ownPictures), DemoProject::ControllerId,
                                            DemoProject::FileFormatVersion, false, code);
}

} // namespace PictureButtonsFile

#pragma once

// A controller file of pictures, written with the model's own writer as the
// demo file is: the demo's mixer page, alone, with its widgets replaced by
// `count` on/off buttons of side x side pixels stacked in one place (or laid
// out as a Layout says), each showing a side x side picture, its own or one
// all of them share.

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
#include <QPoint>
#include <QRect>
#include <QSize>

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

// Where the buttons stand: each `button` large, the first at `first` and
// each next one `step` further (cascaded, each partly in sight; no step:
// stacked in one place); with `columns`, in rows of that many, each row
// `step.y()` below the one before and each button in it `step.x()` right of
// the one before (tiled, or each partly in sight when larger than the step).
// With `pageJump`, a second page ("Other") and a button on top of each page,
// at jumpPlace(), that goes to the other one. With `topSwitches`, the top
// picture button switches the demo mixer's channel 1 on and off.
struct Layout
{
    QSize button;
    QPoint step;
    bool pageJump = false;
    bool topSwitches = false;
    int columns = 0;
    QPoint first {12, 12};
};

// Where button `index` stands.
inline QPoint placeOf(const Layout& layout, int index)
{
    if (layout.columns > 0)
        return layout.first
            + QPoint(layout.step.x() * (index % layout.columns), layout.step.y() * (index / layout.columns));
    return layout.first + layout.step * index;
}

// Where the page-jump buttons stand on both pages, in page units.
inline QRect jumpPlace()
{
    return QRect(874, 696, 140, 60);
}

inline std::unique_ptr<ProjectConfig> build(int count, int side, bool ownPictures, const Layout& layout)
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
        const QPoint at = placeOf(layout, index);
        const DemoWidgets::Placement place {at.x(), at.y(), layout.button.width(), layout.button.height()};
        auto button = DemoWidgets::make(WIDGETTYPE_ONOFFBUTTON, "Picture " + std::to_string(index + 1), place, index);
        auto* design = button->design<OnOffButtonWidgetInfo>();
        for (BackgroundInfo* face : {design->On.get(), design->Off.get()}) {
            face->Image->Enable = true;
            face->Image->ImageId = ownPictures ? index : 0;
        }
        button->Label->Visible = false;
        // Operable (a read-only button lets no touch through to it).
        design->ReadOnly = false;
        if (layout.topSwitches && index == count - 1) {
            DemoWidgets::bind(*button, {DemoProject::DeviceId, DemoProject::ChannelOnId, 0, -1,
                                        DemoProject::ChannelOnAddress});
            design->OnValue[0] = DemoProject::ChannelOnValue;
            design->OffValue[0] = DemoProject::ChannelOffValue;
        }
        page.Widgets->append(std::move(button));
    }
    // No lock after the demo's seconds without a touch: a page of many
    // pictures takes longer than that to land on a loaded machine, and the
    // lock would cover it.
    config->Global->ScreenLock->Enable = false;
    if (layout.pageJump) {
        const QRect jump = jumpPlace();
        const DemoWidgets::Placement place {jump.x(), jump.y(), jump.width(), jump.height()};
        PagesInfo& pages = *config->Controllers->panels.front()->Pages;
        auto other = DemoWidgets::makePage(DemoProject::MetersPageId, "Other");
        other->Widgets->append(DemoWidgets::pageJumpButton(page.PageId, page.Title, place, 0));
        page.Widgets->append(DemoWidgets::pageJumpButton(other->PageId, other->Title, place, count));
        pages.PageOrder.push_back(other->PageId);
        pages.pages.push_back(std::move(other));
    }
    return config;
}

// All stacked in one place: the page shows them scaled, at one offset.
inline std::unique_ptr<ProjectConfig> build(int count, int side, bool ownPictures)
{
    return build(count, side, ownPictures, Layout {QSize(side, side), QPoint(), false});
}

inline bool write(const std::string& path, const ProjectConfig& config)
{
    int code = 0;
    return ProjectFile::writeControllerFile(path, config, DemoProject::ControllerId, DemoProject::FileFormatVersion,
                                            false, code);
}

inline bool write(const std::string& path, int count, int side, bool ownPictures)
{
    return write(path, *build(count, side, ownPictures));
}

} // namespace PictureButtonsFile

// What a page keeps of its pictures: a page of many large widgets, each with
// a picture of its own, keeps its decoded pictures (with its layers) within
// the budget tied to the screen, whatever the number of widgets; a picture
// the budget let go is decoded again when it is next drawn and paints the
// same pixels as before.

#include "Model/PropertyKeys.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Link/NoProjectLink.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/SharedLayerPixmaps.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Support/PictureButtonsFile.h"
#include "tests/Widgets/BudgetOf.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace WidgetTest;
using PictureButtonsFile::colourOf;
using PictureButtonsFile::pictureBytes;

namespace {

const char* const imageWidget = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE";
const char* const onOffButton = "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON";
const char* const fitted = "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT";
const char* const ownSize = "ID_RESSTR_LISTS_EXPANSIONMODE_NONE";

// The open project's pictures, by id.
class PictureLink : public NoProjectLink
{
public:
    QByteArray imageData(int imageId) const override
    {
        const auto found = pictures.find(imageId);
        return found == pictures.end() ? QByteArray() : found->second;
    }
    std::vector<int> imageIds() const override
    {
        std::vector<int> ids;
        for (const auto& entry : pictures)
            ids.push_back(entry.first);
        return ids;
    }

    std::map<int, QByteArray> pictures;
};

// The link installed and the picture caches empty for one test.
class PicturesInstalled
{
public:
    explicit PicturesInstalled(PictureLink& link)
    {
        QZCFileImagesCache::instance().reload();
        ImageLink::install(&link);
    }
    ~PicturesInstalled()
    {
        QZCFileImagesCache::instance().reload();
        ImageLink::install(nullptr);
    }
    PicturesInstalled(const PicturesInstalled&) = delete;
    PicturesInstalled& operator=(const PicturesInstalled&) = delete;
};

// A display-only widget of `type` at `at`, showing project picture
// `imageId` with the expansion mode on both faces, without a caption.
std::unique_ptr<IWidget> pictureWidget(const char* type, int imageId, const QPoint& at, const QSize& size,
                                       const char* expansion)
{
    DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(type);
    p.set(WIDGET_APPEARANCE_POSITIONX, 0, at.x());
    p.set(WIDGET_APPEARANCE_POSITIONY, 0, at.y());
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, size.width());
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, size.height());
    const std::pair<std::string, int> picture("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", imageId);
    for (const auto& [image, visible, mode] :
         {std::tuple(WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                     WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE),
          std::tuple(WIDGET_APPEARANCE_BUTTON_OFFIMAGE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE,
                     WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE)}) {
        p.set(image, 0, picture);
        p.set(visible, 0, true);
        p.set(mode, 0, std::string(expansion));
    }
    p.set(WIDGET_LABEL_VISIBLE, 0, false);
    return createWidget(p, false);
}

// The bytes the process has allocated on its heap, mapped blocks included.
std::size_t heapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What the whole scene paints at `scale`.
QImage painted(QGraphicsScene& scene, qreal scale)
{
    const QSize size = (scene.sceneRect().size() * scale).toSize();
    return render(size, [&](QPainter& painter) { scene.render(&painter, QRectF(QPointF(0, 0), size)); });
}

struct PageCase
{
    const char* label;
    const char* type;
    const char* expansion;
    qreal scale;
};

const PageCase pageCases[] = {
    {"picture widgets at their size", imageWidget, fitted, 1.0},
    {"picture widgets at half their size", imageWidget, fitted, 0.5},
    {"buttons at their size, a picture's own size", onOffButton, ownSize, 1.0},
    {"buttons at half their size", onOffButton, fitted, 0.5},
};

} // namespace

// 40 widgets of 1000 x 1000 pixels, each with a 1000 x 1000 picture of its
// own, about 4 MB each decoded at full size: against a budget of 24 MiB, two
// paints of the whole page keep no more on the heap than the budget (and a
// little for the widgets themselves), and each widget's part of the page
// shows its own picture.
TEST(PagePictures, APageOfManyLargeDistinctPicturesStaysWithinTheBudget)
{
    constexpr int count = 40;
    constexpr std::size_t budget = std::size_t(24) << 20;
    constexpr std::size_t widgetsAndSlack = std::size_t(12) << 20;
    const QSize side(1000, 1000);
    const QPoint step(20, 10);
    PictureLink link;
    for (int id = 0; id < count; ++id)
        link.pictures[id] = pictureBytes(id, side);
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.label);
        PicturesInstalled installed(link);
        BudgetOf limited(budget);
        QGraphicsScene scene(0, 0, side.width() + step.x() * count, side.height() + step.y() * count);
        QImage shown(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        ::malloc_trim(0);
        const std::size_t before = heapBytes();
        std::vector<std::unique_ptr<IWidget>> widgets;
        for (int id = 0; id < count; ++id) {
            widgets.push_back(pictureWidget(c.type, id, step * id, side, c.expansion));
            ASSERT_TRUE(widgets.back());
            scene.addItem(widgets.back()->graphicsItem());
        }
        for (int paint = 0; paint < 2; ++paint) {
            shown = painted(scene, c.scale);
            const std::size_t frame = std::size_t(shown.sizeInBytes());
            EXPECT_LE(heapBytes() - std::min(heapBytes(), before), budget + frame + widgetsAndSlack)
                << "paint " << paint;
        }
        // Each widget's strip left of the next one shows its picture's
        // colour (the square of the next colour lies further in).
        for (int id = 0; id < count; id += 7) {
            const QPointF strip = QPointF(step * id) + QPointF(step.x() / 2.0, side.height() / 2.0);
            EXPECT_TRUE(near(shown.pixelColor((strip * c.scale).toPoint()), colourOf(id), 6))
                << "widget " << id << ": " << qPrintable(shown.pixelColor((strip * c.scale).toPoint()).name());
        }
        for (auto& widget : widgets)
            scene.removeItem(widget->graphicsItem());
    }
}

// A widget whose picture the budget let go (another widget's picture took
// its room) decodes it again at its next paint and shows the very pixels it
// showed before, at its size and at half of it.
TEST(PagePictures, APictureLetGoIsDecodedAgainAndPaintsTheSamePixels)
{
    PictureLink link;
    const QSize side(400, 300);
    link.pictures[1] = pictureBytes(1, QSize(800, 600));
    link.pictures[2] = pictureBytes(5, QSize(800, 600));
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.label);
        PicturesInstalled installed(link);
        QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
        const auto one = pictureWidget(c.type, 1, QPoint(0, 0), side, c.expansion);
        const auto other = pictureWidget(c.type, 2, QPoint(0, 0), side, c.expansion);
        ASSERT_TRUE(one && other);
        const auto paint = [&](IWidget& widget) {
            return render((QSizeF(side) * c.scale).toSize(), [&](QPainter& painter) {
                painter.scale(c.scale, c.scale);
                widget.graphicsItem()->paint(&painter, nullptr, nullptr);
            });
        };
        const QImage first = paint(*one);
        // The picture shows: its colour left of its inner square.
        const QPoint left = (QPointF(side.width() * 0.05, side.height() * 0.5) * c.scale).toPoint();
        EXPECT_TRUE(near(first.pixelColor(left), colourOf(1), 6)) << qPrintable(first.pixelColor(left).name());
        {
            // Room for the newest pixmap only.
            BudgetOf limited(1);
            paint(*other);
            EXPECT_LE(cache.size(), 1u) << "the first widget's picture was let go";
        }
        EXPECT_EQ(paint(*one), first);
    }
}

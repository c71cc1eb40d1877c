// What a page keeps of its pictures: a page of many large widgets, each with
// a picture of its own, keeps its decoded pictures (with its layers) within
// the budget tied to the screen, whatever the number of widgets; a picture
// the budget let go is decoded again when it is next drawn and paints the
// same pixels as before. Pictures are decoded off the GUI thread: a page
// shows each as it lands, its plain face until then; a page shown again
// shows each picture once, as before it was left; a page at rest paints
// nothing.

#include "Model/PropertyKeys.h"
#include "View/Page/PageView.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Link/NoProjectLink.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/ButtonState.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/SharedLayerPixmaps.h"
#include "View/Widgets/StaticLayerCache.h"
#include "tests/Support/PaintCount.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Support/HostilePictures.h"
#include "tests/Support/PictureHelperSettings.h"
#include "tests/Support/PictureButtonsFile.h"
#include "tests/Support/PicturesLanded.h"
#include "tests/Support/ScreenGif.h"
#include "tests/Support/ThreadStartFailures.h"
#include "tests/Widgets/BudgetOf.h"
#include "tests/Widgets/OwnBudget.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QBuffer>
#include <QImageWriter>
#include <QRegion>
#include <QtEndian>
#include <QTimer>

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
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
// `imageId` with the expansion mode on both faces, without a caption or a
// status icon (the kiosk's page draws those above every widget).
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
    std::unique_ptr<IWidget> made = createWidget(p, false);
    if (auto* widget = dynamic_cast<WidgetBase*>(made.get()))
        widget->setStatusIndicatorHidden(true);
    return made;
}

// The bytes the process has allocated on its heap, mapped blocks included.
std::size_t heapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What the whole scene paints at `scale`, as one frame of the whole view.
QImage painted(QGraphicsScene& scene, qreal scale)
{
    const QSize size = (scene.sceneRect().size() * scale).toSize();
    const PixmapBudget::Frame frame(PixmapBudget::current(), true);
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
        // Painted as a screen is, after each landing, and once more; the
        // decoder holds back what was not drawn yet to its own bound.
        int paints = 0;
        const auto paint = [&] {
            shown = painted(scene, c.scale);
            const std::size_t frame = std::size_t(shown.sizeInBytes());
            EXPECT_LE(heapBytes() - std::min(heapBytes(), before),
                      budget + frame + PictureDecoder::kMaximumWaitingBytes + widgetsAndSlack)
                << "paint " << paints;
            ++paints;
        };
        ASSERT_TRUE(PicturesLanded::paintUntilLanded(paint));
        paint();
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
        // Painted once the pictures it asks for have landed.
        const auto paint = [&](IWidget& widget) {
            const auto once = [&] {
                return render((QSizeF(side) * c.scale).toSize(), [&](QPainter& painter) {
                    painter.scale(c.scale, c.scale);
                    widget.graphicsItem()->paint(&painter, nullptr, nullptr);
                });
            };
            // Its declared size, then its picture: painted after each
            // landing, as a screen is.
            EXPECT_TRUE(PicturesLanded::paintUntilLanded(once));
            return once();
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

namespace {

// A page of on/off buttons in a page view at its own size, each showing a
// picture of its own twice its size and cascaded so that each shows a strip
// beside the next; its own pixmap budget. The view paints each repaint as
// one frame of the budget, as on the kiosk's screen. The page can be left
// (its buttons go, another page's button shows) and shown again (its
// buttons made anew), as a page change does.
class CascadedButtons
{
public:
    static constexpr int count = 12;
    static inline const QSize side {200, 150};
    static inline const QPoint step {24, 14};

    explicit CascadedButtons(std::size_t budget, const char* expansion = fitted, const char* type = onOffButton)
        : own(budget)
        , installed(link())
        , scene(0, 0, side.width() + step.x() * count, side.height() + step.y() * count)
        , view(&scene)
        , m_expansion(expansion)
        , m_type(type)
    {
        build();
        view.setFrameShape(QFrame::NoFrame);
        // The page view paints opaquely: where no button stands, a frame
        // shows the view's background, as in the kiosk, not whatever the
        // grab's memory held.
        view.setBackgroundBrush(Qt::lightGray);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFixedSize(scene.sceneRect().size().toSize());
    }
    ~CascadedButtons() { leave(); }

    // The page's buttons, made anew.
    void build()
    {
        leave();
        for (int id = 0; id < count; ++id) {
            buttons.push_back(pictureWidget(m_type, id, step * id, side, m_expansion));
            scene.addItem(buttons.back()->graphicsItem());
        }
    }
    // Another page: the buttons go; a button of its own without a picture
    // shows.
    void leave()
    {
        for (auto& button : buttons)
            scene.removeItem(button->graphicsItem());
        buttons.clear();
    }

    // The whole view repainted, as a frame of the screen.
    QImage frame() { return view.viewport()->grab().toImage(); }
    // Only the rectangle of button `index` repainted (as a press repaints
    // it), through the viewport's own paint.
    void repaintButton(int index)
    {
        const QRect shown = view.mapFromScene(buttons[std::size_t(index)]->graphicsItem()->sceneBoundingRect())
                                .boundingRect()
                                .adjusted(-2, -2, 2, 2);
        view.viewport()->repaint(shown);
    }
    // Shown and painted, as the screen is, after each landing until every
    // picture has landed.
    bool settle()
    {
        view.show();
        QCoreApplication::processEvents();
        return PicturesLanded::paintUntilLanded([this] { frame(); });
    }
    // Shown, and left to the event loop until every picture has landed: the
    // view repaints only what each landing changed, as on the screen.
    bool settleByItself()
    {
        view.show();
        QCoreApplication::processEvents();
        const bool landed = PicturesLanded::wait();
        QCoreApplication::processEvents();
        return landed;
    }
    std::size_t decodes() { return QZCFileImagesCacheWithScale::instance().decodes(); }
    std::size_t layersMade() { return SharedLayerPixmaps::current().admitted(); }

    // The part of button `index` the page shows: its strip left of the next
    // button (all of it for the top one), inside its own edges, which blend
    // with what lies under them (over 8 pixels, a layer kept at an eighth of
    // its resolution), and clear of the next button's.
    static QRect strip(int index)
    {
        const QPoint corner = step * index + QPoint(11, 11);
        return index == count - 1 ? QRect(corner, side - QSize(22, 22))
                                  : QRect(corner, QSize(step.x() - 14, side.height() - 22));
    }
    // Where its picture's colour shows in the strip.
    static QPoint stripMiddle(int index)
    {
        return step * index + QPoint(step.x() / 2, side.height() * 3 / 4);
    }

    // The bytes of one button's layer and of one of its pictures, as kept.
    static std::size_t layerBytes()
    {
        return std::size_t(side.width() + 4) * std::size_t(side.height() + 4) * 4;
    }
    static std::size_t pictureBytes() { return std::size_t(side.width()) * std::size_t(side.height()) * 4; }

    OwnBudget own;

private:
    static PictureLink& link()
    {
        static PictureLink pictures;
        if (pictures.pictures.empty()) {
            for (int id = 0; id < count; ++id)
                pictures.pictures[id] = PictureButtonsFile::pictureBytes(id, side * 2);
        }
        return pictures;
    }

    PicturesInstalled installed;

public:
    QGraphicsScene scene;
    PageView view;
    std::vector<std::unique_ptr<IWidget>> buttons;

private:
    const char* m_expansion;
    const char* m_type;
};

struct BudgetCase
{
    const char* label;
    // The budget, from the bytes of all the page's layers and of all its
    // pictures.
    std::size_t (*budget)(std::size_t layers, std::size_t pictures);
};

const BudgetCase fits {"the layers and the pictures fit",
                       [](std::size_t layers, std::size_t pictures) { return 2 * (layers + pictures); }};
const BudgetCase overWithPictures {"the layers fit, not with the pictures",
                                   [](std::size_t layers, std::size_t pictures) { return layers + pictures / 4; }};
const BudgetCase overLayers {"the frame's layers alone are twice the budget",
                             [](std::size_t layers, std::size_t) { return layers / 2; }};
const BudgetCase overEvenLowered {"the frame's layers at an eighth of each side are more than the budget",
                                  [](std::size_t layers, std::size_t) { return layers / 64 / 2; }};

std::size_t budgetOf(const BudgetCase& c)
{
    return c.budget(CascadedButtons::count * CascadedButtons::layerBytes(),
                    CascadedButtons::count * CascadedButtons::pictureBytes());
}

} // namespace

// A page whose layers and pictures together are more than the budget: once
// it has been shown, a repaint of the whole page decodes no picture and
// draws no layer anew, and it shows each button's picture; a press of the
// top button decodes and draws at most what its new look newly shows.
TEST(PagePictures, APageOverTheBudgetDecodesNothingWhenRepaintedAndAPressOnlyItsNewLook)
{
    for (const BudgetCase& c : {overWithPictures, overLayers}) {
        SCOPED_TRACE(c.label);
        const std::size_t budget = budgetOf(c);
        CascadedButtons page(budget);
        ASSERT_TRUE(page.settle());
        const std::size_t decodes = page.decodes();
        const std::size_t made = page.layersMade();
        const QImage shown = page.frame();
        EXPECT_EQ(page.decodes() - decodes, 0u) << "pictures decoded again by a repaint of the same page";
        EXPECT_EQ(page.layersMade() - made, 0u) << "layers drawn again by a repaint of the same page";
        EXPECT_LE(page.own.budget.keptBytes(), budget);
        for (int id = 0; id < CascadedButtons::count; ++id) {
            const QPoint strip = CascadedButtons::stripMiddle(id);
            EXPECT_TRUE(near(shown.pixelColor(strip), colourOf(id), 8))
                << "button " << id << ": " << qPrintable(shown.pixelColor(strip).name());
        }
        const std::size_t beforePress = page.decodes();
        const std::size_t madeBeforePress = page.layersMade();
        IWidget& top = *page.buttons.back();
        top.propertyChanged(WIDGET_BUTTONSTATE, 0, std::string(ButtonTouchState::OnPressed));
        page.repaintButton(CascadedButtons::count - 1);
        EXPECT_LE(page.decodes() - beforePress, 1u) << "a press decoded pictures it does not newly draw";
        EXPECT_LE(page.layersMade() - madeBeforePress, 1u) << "a press drew layers it does not newly show";
        const std::size_t afterPress = page.decodes();
        page.repaintButton(CascadedButtons::count - 1);
        EXPECT_EQ(page.decodes() - afterPress, 0u) << "the pressed look's repaint decoded again";
    }
}

// A page left and shown again, whatever its budget: each button's part of
// the screen shows at most two looks over the frames of the return (its
// plain face, then its picture) and ends as it was before the page was
// left: nothing is drawn a second time, coarser. A page that fits shows its
// pictures in its first frame, and nothing is decoded again.
TEST(PagePictures, APageShownAgainShowsEachPictureOnceAsBeforeItWasLeft)
{
    for (const BudgetCase* row : {&fits, &overWithPictures, &overLayers, &overEvenLowered}) {
        const BudgetCase& c = *row;
        SCOPED_TRACE(c.label);
        const bool fitting = row == &fits;
        CascadedButtons page(budgetOf(c));
        ASSERT_TRUE(page.settle());
        const QImage before = page.frame();
        page.leave();
        page.frame();
        const std::size_t decodes = page.decodes();
        page.build();
        // Each button's looks over the frames of the return, as shown.
        std::vector<std::vector<QImage>> looks(CascadedButtons::count);
        int frames = 0;
        ASSERT_TRUE(PicturesLanded::paintUntilLanded([&] {
            const QImage shown = page.frame();
            ++frames;
            for (int id = 0; id < CascadedButtons::count; ++id) {
                const QImage part = shown.copy(CascadedButtons::strip(id));
                if (looks[std::size_t(id)].empty() || looks[std::size_t(id)].back() != part)
                    looks[std::size_t(id)].push_back(part);
            }
        }));
        for (int id = 0; id < CascadedButtons::count; ++id) {
            const auto& seen = looks[std::size_t(id)];
            EXPECT_LE(seen.size(), fitting ? 1u : 2u) << "button " << id << " showed " << seen.size() << " looks";
            EXPECT_TRUE(!seen.empty() && seen.back() == before.copy(CascadedButtons::strip(id)))
                << "button " << id << " looks other than before the page was left";
        }
        if (fitting) {
            EXPECT_EQ(page.decodes() - decodes, 0u) << "pictures decoded again for a page that fits";
            EXPECT_EQ(frames, 1);
        }
    }
}

// A page whose frame did not fit lowered what it drew first; once there is
// room (the budget grew), its next frames make every layer and picture
// drawn straight full again: it shows what the same page shows within a
// budget it fits from the start, pixel for pixel.
TEST(PagePictures, ALoweredDrawingIsMadeFullAgainWhereItFits)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"layers of buttons", onOffButton},
        {"pictures drawn straight", imageWidget},
    };
    for (const auto& [label, type] : kinds) {
        SCOPED_TRACE(label);
        const std::size_t room = budgetOf(fits);
        QImage whole;
        {
            CascadedButtons page(room, fitted, type);
            ASSERT_TRUE(page.settle());
            whole = page.frame();
        }
        CascadedButtons page(budgetOf(overLayers), fitted, type);
        ASSERT_TRUE(page.settle());
        ASSERT_NE(page.frame(), whole) << "lowered to fit";
        EXPECT_LE(page.own.budget.keptBytes(), budgetOf(overLayers)) << "lowered to fit";
        page.own.budget.setBudget(room);
        ASSERT_TRUE(page.settle());
        EXPECT_EQ(differingPixels(page.frame(), whole), 0);
    }
}

// A picture that lands repaints, once, only what shows of the button
// waiting for it: not the part an opaque button above covers.
TEST(PagePictures, ALandingRepaintsOnceOnlyWhatShowsOfItsPicture)
{
    PictureLink link;
    link.pictures[1] = pictureBytes(1, QSize(400, 300));
    PicturesInstalled installed(link);
    OwnBudget own(std::size_t(64) << 20);
    QGraphicsScene scene(0, 0, 400, 200);
    PageView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFixedSize(400, 200);
    // The one below shows its left 60 pixels; the one above has no picture
    // to wait for.
    const auto beneath = pictureWidget(onOffButton, 1, QPoint(20, 20), QSize(200, 150), fitted);
    const auto above = pictureWidget(onOffButton, 99, QPoint(80, 20), QSize(200, 150), fitted);
    scene.addItem(beneath->graphicsItem());
    scene.addItem(above->graphicsItem());
    view.show();
    QCoreApplication::processEvents();
    view.viewport()->grab();
    // Its declared size first; once known, the picture itself is asked for.
    ASSERT_TRUE(PicturesLanded::next());
    view.viewport()->grab();
    ASSERT_FALSE(QZCFileImagesCacheWithScale::instance().isSettled()) << "the picture is being decoded";
    PaintRegions painted;
    view.viewport()->installEventFilter(&painted);
    ASSERT_TRUE(PicturesLanded::wait());
    view.viewport()->removeEventFilter(&painted);
    ASSERT_EQ(painted.regions.size(), 1u);
    // Its part in sight, with the frame around it, the edge of the one above
    // and the margin the view widens a repaint by: not the 140 pixels the
    // one above covers.
    const QRect inSight(20 - 3 - 3, 20 - 3 - 3, 60 + 3 + 3 + 10, 150 + 6 + 6);
    EXPECT_TRUE(inSight.contains(painted.regions.front().boundingRect()))
        << "repainted " << painted.regions.front().boundingRect().x() << ", " << painted.regions.front().boundingRect().y()
        << " " << painted.regions.front().boundingRect().width() << " x "
        << painted.regions.front().boundingRect().height();
    scene.removeItem(beneath->graphicsItem());
    scene.removeItem(above->graphicsItem());
}

// A page with no worker thread to decode its pictures (the system gives
// none): they show as missing, the buttons' plain faces, and repaints do
// not ask again; shown anew (with a thread to be had), the page shows them.
TEST(PagePictures, PicturesWithoutAWorkerShowAsMissingUntilShownAgain)
{
    CascadedButtons page(budgetOf(fits));
    page.view.show();
    const QColor plain = [&] {
        SeededThreadFailures noThread(1000);
        page.frame();
        EXPECT_GE(ThreadStartFailures::failed(), 1);
        return page.frame().pixelColor(CascadedButtons::stripMiddle(0));
    }();
    EXPECT_TRUE(QZCFileImagesCacheWithScale::instance().isSettled());
    const QImage again = page.frame();
    EXPECT_EQ(page.decodes(), 0u);
    for (int id = 0; id < CascadedButtons::count; ++id) {
        const QColor shown = again.pixelColor(CascadedButtons::stripMiddle(id));
        EXPECT_EQ(shown, plain) << "button " << id << ": " << qPrintable(shown.name());
        EXPECT_FALSE(near(shown, colourOf(id), 8)) << "button " << id;
    }
    page.leave();
    page.frame();
    page.build();
    ASSERT_TRUE(PicturesLanded::paintUntilLanded([&] { page.frame(); }));
    const QImage shownAgain = page.frame();
    for (int id = 0; id < CascadedButtons::count; ++id) {
        const QColor shown = shownAgain.pixelColor(CascadedButtons::stripMiddle(id));
        EXPECT_TRUE(near(shown, colourOf(id), 8)) << "button " << id << ": " << qPrintable(shown.name());
    }
}

// Pictures drawn into layers are not pinned: the layers hold their pixels.
// A page whose layers fit, and not with their pictures, keeps every layer
// at its full resolution and lets its pictures go first: what it keeps of
// them is what room the layers leave, and a repaint decodes nothing.
TEST(PagePictures, PicturesDrawnIntoLayersAreTheFirstToGo)
{
    const std::size_t budget = budgetOf(overWithPictures);
    CascadedButtons page(budget);
    ASSERT_TRUE(page.settleByItself());
    const std::size_t layers = SharedLayerPixmaps::current().keptBytes();
    EXPECT_GE(layers, CascadedButtons::count * std::size_t(CascadedButtons::side.width())
                          * std::size_t(CascadedButtons::side.height()) * 4)
        << "a layer was lowered";
    EXPECT_LE(QZCFileImagesCacheWithScale::instance().keptBytes(), budget - std::min(budget, layers));
    const std::size_t decodes = page.decodes();
    page.frame();
    EXPECT_EQ(page.decodes() - decodes, 0u);
}

namespace {

// What a page does by itself: its view's repaints, the pictures it hands
// to the decoder and the pixmaps its budget's pools take in.
struct Activity
{
    std::int64_t paints = 0;
    std::size_t decodes = 0;
    std::size_t pictures = 0;
    std::size_t layers = 0;

    bool operator==(const Activity& other) const
    {
        return paints == other.paints && decodes == other.decodes && pictures == other.pictures
            && layers == other.layers;
    }
};

std::ostream& operator<<(std::ostream& out, const Activity& a)
{
    return out << a.paints << " paints, " << a.decodes << " decodes, " << a.pictures << " pictures and "
               << a.layers << " layers taken in";
}

// The event loop run for `span` of wall time (a stretch of quiet the page
// is watched over, however many passes the loop makes meanwhile).
void runFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

// A page that repaints itself by a timer, as a page that never rests does.
class Restless
{
public:
    explicit Restless(QWidget* viewport)
    {
        QObject::connect(&m_timer, &QTimer::timeout, viewport, [viewport] { viewport->update(); });
        m_timer.start(40);
    }

private:
    QTimer m_timer;
};

} // namespace

namespace {

// What the page of the current budget has done so far, its view's paints
// counted by `count`.
Activity activityOf(const PaintCount& count)
{
    return Activity {count.paints, QZCFileImagesCacheWithScale::instance().decodes(),
                     QZCFileImagesCacheWithScale::instance().admitted(), SharedLayerPixmaps::current().admitted()};
}

// Whether the page of `view` does nothing by itself over a stretch of
// quiet; what it did otherwise.
::testing::AssertionResult restsOver(QGraphicsView& view, std::chrono::milliseconds span)
{
    PaintCount count;
    view.viewport()->installEventFilter(&count);
    const Activity before = activityOf(count);
    runFor(span);
    const Activity after = activityOf(count);
    view.viewport()->removeEventFilter(&count);
    if (after == before)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "from " << before << " to " << after;
}

} // namespace

// A settled page, whatever its budget, does nothing more by itself: over a
// stretch of quiet no frame is painted, no picture handed to the decoder
// and no pixmap taken into the budget. A page that repaints itself every
// 40 ms is caught.
TEST(PagePictures, APageAtRestPaintsNothing)
{
    for (const BudgetCase& c : {fits, overWithPictures, overLayers, overEvenLowered}) {
        for (const bool restless : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (restless ? ", repainted by a timer" : ""));
            CascadedButtons page(budgetOf(c));
            ASSERT_TRUE(page.settleByItself());
            std::optional<Restless> timer;
            if (restless)
                timer.emplace(page.view.viewport());
            const ::testing::AssertionResult rests = restsOver(page.view, std::chrono::milliseconds(400));
            if (restless)
                EXPECT_FALSE(rests) << "a page repainted by a timer passes for one at rest";
            else
                EXPECT_TRUE(rests);
        }
    }
}

// A page of 100 buttons in 10 rows, each covering part of its neighbours
// and every one partly in sight, each with a picture of its own: whatever
// its budget, even one that does not hold what it shows of them, it comes
// to rest once its pictures have landed (lowered, or plain where nothing
// fits), and asks nothing more.
TEST(PagePictures, APageOfPicturesPartlyInSightComesToRestWhateverItsBudget)
{
    constexpr int columns = 10;
    constexpr int count = 100;
    const QSize side(120, 90);
    const QPoint step(40, 30);
    PictureLink link;
    for (int id = 0; id < count; ++id)
        link.pictures[id] = pictureBytes(id, side * 2);
    // What shows of them: a step's part of each, all of the last row's and
    // column's.
    const std::size_t inSight = std::size_t(count) * std::size_t(step.x() * step.y()) * 4;
    for (const std::size_t budget : {inSight * 8, inSight / 4, inSight / 64}) {
        SCOPED_TRACE(std::to_string(budget) + " bytes");
        PicturesInstalled installed(link);
        OwnBudget own(budget);
        QGraphicsScene scene(0, 0, step.x() * (columns - 1) + side.width(), step.y() * (columns - 1) + side.height());
        PageView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFixedSize(scene.sceneRect().size().toSize());
        std::vector<std::unique_ptr<IWidget>> buttons;
        for (int id = 0; id < count; ++id) {
            const QPoint at(step.x() * (id % columns), step.y() * (id / columns));
            buttons.push_back(pictureWidget(onOffButton, id, at, side, fitted));
            scene.addItem(buttons.back()->graphicsItem());
        }
        view.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(PicturesLanded::wait());
        QCoreApplication::processEvents();
        EXPECT_TRUE(restsOver(view, std::chrono::milliseconds(400)));
        EXPECT_TRUE(QZCFileImagesCacheWithScale::instance().isSettled());
        for (auto& button : buttons)
            scene.removeItem(button->graphicsItem());
    }
}

// A button showing a picture larger than itself at the picture's own size
// keeps only the part it shows: 200 x 150 of a 400 x 300 picture.
TEST(PagePictures, APictureCutByItsWidgetIsDecodedOnlyWhereItShows)
{
    CascadedButtons page(budgetOf(fits), ownSize);
    ASSERT_TRUE(page.settle());
    const QImage shown = page.frame();
    EXPECT_TRUE(near(shown.pixelColor(CascadedButtons::stripMiddle(0)), colourOf(0), 8));
    const std::size_t part = std::size_t(CascadedButtons::side.width()) * std::size_t(CascadedButtons::side.height()) * 4;
    EXPECT_LE(QZCFileImagesCacheWithScale::instance().keptBytes(), CascadedButtons::count * part)
        << "more than the parts the buttons show";
}

namespace {

// A large picture whose every pixel differs from its neighbours (red
// across, green down, blue noise), so that a part scaled or cut in another
// place than the whole shows; in `format`.
QByteArray largeNoisyPicture(const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    std::minstd_rand noise(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), int(noise() & 0xFF));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    return writer.write(image) ? bytes : QByteArray();
}

// A page of one button showing a large picture fitted into it, and, when
// `covered`, a second button over all of it but a strip at its left (its
// own picture missing: it keeps nothing).
class CoveredPicture
{
public:
    static inline const QRect button {10, 10, 400, 300};
    static inline const QRect cover {70, 10, 400, 300};
    // Where the first button shows beside the cover, inside its edges.
    static inline const QRect strip {22, 22, 46, 276};

    CoveredPicture(PictureLink& link, bool covered)
        : installed(link), scene(0, 0, 480, 320), view(&scene)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setBackgroundBrush(Qt::lightGray);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFixedSize(scene.sceneRect().size().toSize());
        buttons.push_back(pictureWidget(onOffButton, 0, button.topLeft(), button.size(), fitted));
        if (covered)
            buttons.push_back(pictureWidget(onOffButton, 1, cover.topLeft(), cover.size(), fitted));
        for (auto& made : buttons)
            scene.addItem(made->graphicsItem());
    }
    ~CoveredPicture()
    {
        for (auto& made : buttons)
            scene.removeItem(made->graphicsItem());
    }
    CoveredPicture(const CoveredPicture&) = delete;
    CoveredPicture& operator=(const CoveredPicture&) = delete;

    // Shown and painted until every picture landed; the frame then.
    QImage settled()
    {
        view.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(PicturesLanded::paintUntilLanded([this] { view.viewport()->grab(); }));
        return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    OwnBudget own {std::size_t(256) << 20};
    PicturesInstalled installed;
    QGraphicsScene scene;
    PageView view;
    std::vector<std::unique_ptr<IWidget>> buttons;
};

} // namespace

// A button mostly covered by another shows its large picture (a camera
// JPEG of 20 Mpx, a PNG of 12 Mpx) exactly as the same button uncovered
// does where it shows: the part it asks for is the whole at the size drawn
// cut there, and it is decoded at all (a part is priced as its whole).
TEST(PagePictures, APartlyCoveredButtonShowsItsLargePictureAsAnUncoveredOneDoes)
{
    const struct
    {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"a 20 Mpx JPEG", largeNoisyPicture(QSize(5472, 3648), "JPEG")},
        {"a 12 Mpx PNG", largeNoisyPicture(QSize(4000, 3000), "PNG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        PictureLink link;
        link.pictures[0] = c.bytes;
        QImage uncovered;
        std::size_t wholeBytes = 0;
        {
            CoveredPicture page(link, false);
            uncovered = page.settled();
            wholeBytes = QZCFileImagesCacheWithScale::instance().keptBytes();
        }
        CoveredPicture page(link, true);
        const QImage covered = page.settled();
        EXPECT_LT(QZCFileImagesCacheWithScale::instance().keptBytes(), wholeBytes)
            << "the covered button asked for its whole picture, not the part that shows";
        const QImage expected = uncovered.copy(CoveredPicture::strip);
        const QImage shown = covered.copy(CoveredPicture::strip);
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x)
                differing += expected.pixel(x, y) != shown.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "pixels of the strip differ from the uncovered button's";
        EXPECT_NE(shown.pixel(10, 10), shown.pixel(30, 200)) << "the strip shows the picture, not a plain face";
    }
}

namespace {

// One item of the budget's books: a picture (its id) or a layer (its colour).
struct BookItem
{
    bool picture;
    int id;
};

struct LeastRecentCase
{
    const char* label;
    // Made in this order, each of the same bytes, filling the budget.
    BookItem first, second, third;
    // Used again before a fourth item is made: none (-1), or 0..2.
    int usedAgain;
    // Whether a layer used again is painted on the device it was painted on
    // last (the quick path), or on another.
    bool samePlace;
    // The fourth item.
    BookItem fourth;
    // The one expected to be let go: 0..2.
    int letGo;
};

const LeastRecentCase leastRecentCases[] = {
    {"nothing used again: the oldest goes, a layer for a picture", {true, 1}, {false, 1}, {true, 2}, -1, false,
     {false, 2}, 0},
    {"nothing used again: the oldest goes, a picture for a layer", {false, 1}, {true, 1}, {false, 2}, -1, false,
     {true, 2}, 0},
    {"a picture used again is kept, the layer after it goes", {true, 1}, {false, 1}, {true, 2}, 0, false, {false, 2},
     1},
    {"a layer painted again in place is kept", {false, 1}, {true, 1}, {true, 2}, 0, true, {false, 2}, 1},
    {"a layer painted again elsewhere is kept", {false, 1}, {true, 1}, {true, 2}, 0, false, {true, 3}, 1},
};

} // namespace

// The budget lets go of the least recently used pixmap first, whichever pool
// holds it: a picture asked for again and a layer painted again count as
// used.
TEST(PagePictures, TheLeastRecentlyUsedGoesFirstAcrossLayersAndPictures)
{
    const QSize size(100, 100);
    const std::size_t itemBytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    PictureLink link;
    for (int id = 1; id <= 3; ++id)
        link.pictures[id] = pictureBytes(id, size);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (const LeastRecentCase& c : leastRecentCases) {
        SCOPED_TRACE(c.label);
        OwnBudget own(3 * itemBytes);
        PicturesInstalled installed(link);
        QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
        std::vector<ScaledPixmapRef> pictures(4);
        std::vector<StaticLayerCache> layers(4);
        // One device for every paint in place; another for the others.
        QImage place(size, QImage::Format_ARGB32_Premultiplied);
        const auto paintLayer = [&](std::size_t index, const QColor& colour, QImage& device) {
            QPainter painter(&device);
            layers[index].paint(&painter, QRectF(QPointF(0, 0), size),
                                [&](QPainter& layer) { layer.fillRect(QRectF(QPointF(0, 0), size), colour); });
        };
        const auto make = [&](std::size_t index, const BookItem& item, bool inPlace) {
            if (item.picture) {
                // Asked for, and asked again once landed: a use, as a paint's.
                const auto ask = [&] {
                    return cache.scaledPixmap("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", item.id, Qt::IgnoreAspectRatio,
                                              size.width(), size.height());
                };
                pictures[index] = ask();
                EXPECT_TRUE(PicturesLanded::wait());
                pictures[index] = ask();
            } else {
                QImage elsewhere(size, QImage::Format_ARGB32_Premultiplied);
                paintLayer(index, colours[item.id], inPlace ? place : elsewhere);
            }
        };
        const auto kept = [&](std::size_t index, const BookItem& item) {
            return item.picture ? !pictures[index].isNull() : layers[index].isCached();
        };
        const BookItem items[] = {c.first, c.second, c.third};
        for (std::size_t index = 0; index < 3; ++index)
            make(index, items[index], true);
        ASSERT_EQ(own.budget.keptBytes(), 3 * itemBytes);
        if (c.usedAgain >= 0)
            make(std::size_t(c.usedAgain), items[c.usedAgain], c.samePlace);
        make(3, c.fourth, false);
        for (std::size_t index = 0; index < 3; ++index)
            EXPECT_EQ(kept(index, items[index]), int(index) != c.letGo) << "item " << index;
        EXPECT_TRUE(kept(3, c.fourth));
        EXPECT_EQ(own.budget.keptBytes(), 3 * itemBytes);
    }
}

namespace {

struct UnfitFrameCase
{
    const char* label;
    // The pixmap the frame adds: a layer, or a picture drawn straight (its
    // room taken while it is decoded).
    bool picture;
    // Drawn before the three layers kept from the last frame (the lowest,
    // when the frame has drawn nothing yet), or after them.
    bool first;
};

const UnfitFrameCase unfitFrameCases[] = {
    {"a new layer drawn below the layers kept", false, true},
    {"a new layer drawn above the layers kept", false, false},
    {"a new picture drawn below the layers kept", true, true},
    {"a new picture drawn above the layers kept", true, false},
};

} // namespace

// A frame that draws more than the budget holds lowers what it drew first,
// whatever order it added its pixmaps in: a pixmap added before the frame
// has drawn anything else is lowered as surely as the lowest layer kept is
// when the new one is drawn above it; painted again at once (as the view
// paints a frame that did not fit), with what it lowered made smaller, the
// frame fits.
TEST(PagePictures, AFrameThatDoesNotFitLowersWhatItDrewFirstWhateverTheOrder)
{
    const QSize size(100, 100);
    const std::size_t itemBytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    PictureLink link;
    link.pictures[1] = pictureBytes(1, size);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (const UnfitFrameCase& c : unfitFrameCases) {
        SCOPED_TRACE(c.label);
        // Room for three and a half.
        OwnBudget own(itemBytes * 7 / 2);
        PicturesInstalled installed(link);
        std::vector<StaticLayerCache> layers(4);
        ScaledPixmapRef picture;
        QImage device(size, QImage::Format_ARGB32_Premultiplied);
        const auto paintLayer = [&](std::size_t index) {
            QPainter painter(&device);
            layers[index].paint(&painter, QRectF(QPointF(0, 0), size), [&](QPainter& layer) {
                layer.fillRect(QRectF(QPointF(0, 0), size), colours[index]);
            });
        };
        // The picture is asked at half its size once it was lowered, as a
        // widget asks for it.
        const auto paintNew = [&] {
            if (!c.picture) {
                paintLayer(3);
                return;
            }
            const int side = picture.wasLowered() ? size.width() / 2 : size.width();
            picture = QZCFileImagesCacheWithScale::instance().scaledPixmap("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", 1,
                                                                           Qt::IgnoreAspectRatio, side, side);
        };
        const auto frame = [&](bool withNew) {
            const PixmapBudget::Frame painting(own.budget, true);
            if (withNew && c.first)
                paintNew();
            for (std::size_t index = 0; index < 3; ++index)
                paintLayer(index);
            if (withNew && !c.first)
                paintNew();
        };
        frame(false);
        ASSERT_FALSE(own.budget.lowered());
        ASSERT_EQ(own.budget.keptBytes(), 3 * itemBytes);
        frame(true);
        EXPECT_TRUE(own.budget.lowered()) << "a frame that did not fit lowered nothing";
        const bool newLowered = c.picture ? picture.wasLowered() : !layers[3].isCached();
        EXPECT_EQ(newLowered, c.first) << "the new pixmap lowered";
        EXPECT_EQ(!layers[0].isCached(), !c.first) << "the lowest layer kept lowered";
        EXPECT_TRUE(layers[1].isCached() && layers[2].isCached());
        frame(true);
        EXPECT_FALSE(own.budget.lowered());
        EXPECT_LE(own.budget.keptBytes(), own.budget.budget());
        for (std::size_t index = 0; index < (c.picture ? 3u : 4u); ++index)
            EXPECT_TRUE(layers[index].isCached()) << "layer " << index;
        EXPECT_TRUE(!c.picture || !picture.isNull());
        EXPECT_TRUE(PicturesLanded::wait());
    }
}

// Whatever the page asks of its pools (pictures asked for and let go,
// layers painted, drawn anew and let go, frames, the picture cache
// emptied), the budget's books hold exactly the bytes of the pixmaps the
// pools hold.
TEST(PagePictures, TheBudgetsBooksEqualWhatItsPoolsHold)
{
    PictureLink link;
    for (int id = 0; id < 6; ++id)
        link.pictures[id] = pictureBytes(id, QSize(160, 120));
    OwnBudget own(std::size_t(400) << 10);
    PicturesInstalled installed(link);
    QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
    SharedLayerPixmaps& shared = SharedLayerPixmaps::current();
    std::mt19937 random(20240611u);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    std::vector<ScaledPixmapRef> held(5);
    std::vector<StaticLayerCache> layers(6);
    std::optional<PixmapBudget::Frame> frame;
    const QSize sizes[] = {{160, 120}, {80, 60}, {120, 90}};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan};
    for (int step = 0; step < 400; ++step) {
        switch (pick(6)) {
        case 0:
        case 1: {
            const QSize size = sizes[pick(3)];
            held[std::size_t(pick(5))] = cache.scaledPixmap("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", pick(6),
                                                            pick(3), size.width(), size.height());
            // Landed now and then, into the books.
            if (pick(2) == 0) {
                ASSERT_TRUE(PicturesLanded::wait());
            }
            break;
        }
        case 2:
            held[std::size_t(pick(5))] = ScaledPixmapRef();
            break;
        case 3: {
            const QSizeF size(sizes[pick(3)]);
            const QColor colour = colours[pick(4)];
            QImage device(200, 150, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&device);
            layers[std::size_t(pick(6))].paint(&painter, QRectF(QPointF(0, 0), size),
                                              [&](QPainter& layer) { layer.fillRect(QRectF(QPointF(0, 0), size), colour); });
            break;
        }
        case 4:
            if (pick(4) == 0)
                cache.clear();
            else
                layers[std::size_t(pick(6))].invalidate();
            break;
        default:
            if (frame)
                frame.reset();
            else
                frame.emplace(own.budget);
            break;
        }
        ASSERT_EQ(own.budget.keptBytes(), shared.keptBytes() + cache.keptBytes()) << "step " << step;
    }
    frame.reset();
    held.clear();
    layers.clear();
    cache.clear();
    EXPECT_EQ(own.budget.keptBytes(), 0u) << "nothing held, nothing on the books";
}

namespace {

// A page of picture widgets side by side, each `side` large and showing a
// project picture by id, painted as a screen paints it.
class PictureRow
{
public:
    explicit PictureRow(const QSize& side) : m_side(side), m_scene(0, 0, side.width() * places, side.height()) {}
    ~PictureRow()
    {
        for (auto& widget : m_widgets)
            m_scene.removeItem(widget->graphicsItem());
    }
    PictureRow(const PictureRow&) = delete;
    PictureRow& operator=(const PictureRow&) = delete;

    // Widgets of the pictures, at the right of those before; false when
    // one could not be made.
    bool add(std::initializer_list<int> ids)
    {
        for (const int id : ids) {
            if (m_widgets.size() >= std::size_t(places))
                return false;
            const QPoint at(m_side.width() * int(m_widgets.size()), 0);
            std::unique_ptr<IWidget> widget = pictureWidget(imageWidget, id, at, m_side, fitted);
            if (!widget)
                return false;
            m_scene.addItem(widget->graphicsItem());
            m_widgets.push_back(std::move(widget));
        }
        return true;
    }
    // Paints once and after each landing until every picture has landed,
    // then once more; false at the deadline.
    bool paintUntilLanded()
    {
        if (!PicturesLanded::paintUntilLanded([this] { m_shown = painted(m_scene, 1.0); }))
            return false;
        m_shown = painted(m_scene, 1.0);
        return true;
    }
    // What the last paint showed of the widget at `place` (from 0, left to
    // right), and in its middle.
    QImage shownAt(int place) const { return m_shown.copy(QRect(QPoint(m_side.width() * place, 0), m_side)); }
    QColor middleOf(int place) const
    {
        return m_shown.pixelColor(m_side.width() * place + m_side.width() / 2, m_side.height() / 2);
    }

private:
    static constexpr int places = 6;
    const QSize m_side;
    QGraphicsScene m_scene;
    std::vector<std::unique_ptr<IWidget>> m_widgets;
    QImage m_shown;
};

// The page of a hostile picture: three ordinary pictures around it, and
// one the file lacks.
constexpr int hostileId = 3;
constexpr int missingId = 99;
const std::initializer_list<int> hostilePage = {0, hostileId, 1, 2, missingId};
const QSize hostileSide(200, 150);

// The ordinary pictures of the hostile page show their colours; the
// hostile one shows `hostile`, or (invalid) exactly as the missing one.
void expectHostilePage(const PictureRow& page, const std::array<QColor, 3>& ordinary, const QColor& hostile)
{
    for (const auto& [place, colour] :
         {std::pair(0, ordinary[0]), std::pair(2, ordinary[1]), std::pair(3, ordinary[2])}) {
        EXPECT_TRUE(near(page.middleOf(place), colour, 6))
            << "place " << place << ": " << qPrintable(page.middleOf(place).name());
    }
    if (hostile.isValid())
        EXPECT_TRUE(near(page.middleOf(1), hostile, 6)) << qPrintable(page.middleOf(1).name());
    else
        EXPECT_EQ(page.shownAt(1), page.shownAt(4)) << "the hostile picture shows as a missing one";
}

// An SVG of `count` paths, each over the whole picture.
QByteArray svgOfPaths(int count)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">")
        + QByteArray("<path d=\"M0 0L100 0L0 100Z\" fill=\"#3366cc\"/>").repeated(count) + "</svg>";
}

// The PNG with the middle of its first IDAT chunk's data overwritten, and
// that chunk's checksum made to match: only its compressed pixels are
// damaged. Empty when its data is too short to damage.
QByteArray pngWithDataDamaged(const QByteArray& png)
{
    const int type = png.indexOf("IDAT");
    if (type < 4)
        return QByteArray();
    const int length = int(qFromBigEndian<quint32>(png.constData() + type - 4));
    if (length < 32 || type + 8 + length > png.size())
        return QByteArray();
    QByteArray damaged = HostilePictures::overwritten(png, type + 4 + length / 2 - 8, 16);
    qToBigEndian(HostilePictures::pngCrc(damaged.mid(type, 4 + length)), damaged.data() + type + 4 + length);
    return damaged;
}

struct HostileRow
{
    const char* label;
    QByteArray bytes;
    // What it shows; invalid: nothing, as a picture the file lacks.
    QColor shows;
};

} // namespace

// Every hostile picture a controller file may carry, each on a page beside
// ordinary pictures, through the real decoding road (the decoder's lanes
// and the picture helper): the ordinary pictures show, the hostile one
// shows the widget's plain face (as a picture the file lacks), the helper
// that read it stays within the bound, and the process lives on. A PNG
// whose text would inflate to gigabytes is an ordinary picture but for
// its text, which no reader inflates: its pixels show.
TEST(PagePictures, AHostilePictureShowsMissingBesideOrdinaryOnes)
{
    using namespace HostilePictures;
    const QByteArray bigPng = craftedPng(8192, 8192, false, Qt::red, false);
    const QByteArray svg = svgSquare("#3366cc");
    const QByteArray png = pngBytes(200, 100, Qt::red);
    const QByteArray jpeg = encoded(QImage(200, 100, QImage::Format_RGB32), Qt::red, "JPEG");
    const QByteArray bmp = encoded(QImage(200, 100, QImage::Format_RGB32), Qt::red, "BMP");
    const QColor bombColour(200, 120, 40);
    const HostileRow rows[] = {
        {"an SVG", svg, {}},
        {"an SVGZ", QByteArray("\x1F\x8B\x08\x00", 4) + qCompress(svg), {}},
        {"an SVG naming /dev/ptmx", svgNaming("/dev/ptmx"), {}},
        {"an SVG naming a picture on the disk", svgNaming("/usr/share/pixmaps/debian-logo.png"), {}},
        {"an SVG holding a PNG of 8192 x 8192 as a data: URI",
         svgNaming((QByteArray("data:image/png;base64,") + bigPng.toBase64()).constData()), {}},
        {"an SVG of 100000 paths", svgOfPaths(100000), {}},
        {"an ICO holding a PNG of 8192 x 8192", iconHolding(bigPng), {}},
        {"a CUR holding a PNG of 8192 x 8192", iconHolding(bigPng, true), {}},
        {"a GIF", screenGif(1, 1), {}},
        {"a JPEG of 1000 scans", manyScansJpeg(1000), {}},
        {"a progressive JPEG of 20000 scans", manyScansJpeg(20000), {}},
        // Within what libpng itself would inflate (8,000,000 bytes a text,
        // 1000 texts): a reader that read the text would inflate 2.2 GiB.
        {"a PNG of 300 compressed texts of 7.5 MiB each (its pixels show)", textBombPng(300, 15 << 19, bombColour),
         bombColour},
        {"a PNG declaring 30000 x 30000", craftedPng(30000, 30000, false, Qt::red, false), {}},
        {"a JPEG declaring 16000 x 16000", declaredJpeg(16000, 16000), {}},
        {"a BMP declaring 8192 x 8192", declaredBmp(8192, 8192), {}},
        {"a PNG cut in the middle", cut(png, 0.5), {}},
        {"a PNG damaged in the middle of its data", pngWithDataDamaged(png), {}},
        {"a JPEG cut in its header", cut(jpeg, 0.1), {}},
        {"a JPEG damaged in the middle of its scan", jpegWithScanDamaged(jpeg), {}},
        {"a BMP damaged in its header", damaged(bmp, 0.0, 40), {}},
        {"a BMP cut in the middle of its pixels", cut(bmp, 0.5), {}},
    };
    for (const HostileRow& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_FALSE(row.bytes.isEmpty());
        PictureLink link;
        for (int id = 0; id < 3; ++id)
            link.pictures[id] = pictureBytes(id, hostileSide * 2);
        link.pictures[hostileId] = row.bytes;
        PicturesInstalled installed(link);
        PictureRow page(hostileSide);
        ASSERT_TRUE(page.add(hostilePage));
        ASSERT_TRUE(page.paintUntilLanded());
        expectHostilePage(page, {colourOf(0), colourOf(1), colourOf(2)}, row.shows);
        EXPECT_LT(QZCFileImagesCacheWithScale::instance().decoder().helpersPeakBytes(), 512LL << 20);
    }
}

// A picture whose helper misbehaves (the tests' helper, whose bytes tell
// it how; it answers every other picture in green), on a page beside
// ordinary pictures: it shows as missing and the others show, a helper
// that never answers is ended at the decoder's deadline (short here), and
// a picture asked once the page came to rest still lands.
TEST(PagePictures, APictureWhoseHelperMisbehavesShowsMissingBesideOrdinaryOnes)
{
    const PictureHelperSettings helper(KIOSK_MISBEHAVING_HELPER, std::chrono::seconds(2));
    const QColor green(0x20, 0xC0, 0x40);
    const HostileRow rows[] = {
        {"a helper that aborts", QByteArray("abort"), {}},
        {"a helper that never answers", QByteArray("hang"), {}},
    };
    constexpr int laterId = 4;
    for (const HostileRow& row : rows) {
        SCOPED_TRACE(row.label);
        PictureLink link;
        for (const int id : {0, 1, 2, laterId})
            link.pictures[id] = QByteArray("picture");
        link.pictures[hostileId] = row.bytes;
        PicturesInstalled installed(link);
        PictureRow page(hostileSide);
        ASSERT_TRUE(page.add(hostilePage));
        ASSERT_TRUE(page.paintUntilLanded());
        expectHostilePage(page, {green, green, green}, row.shows);
        ASSERT_TRUE(page.add({laterId}));
        ASSERT_TRUE(page.paintUntilLanded());
        EXPECT_TRUE(near(page.middleOf(5), green, 6))
            << "the picture after it: " << qPrintable(page.middleOf(5).name());
    }
}

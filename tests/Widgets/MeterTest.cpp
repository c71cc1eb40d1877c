// The level meter against a recording controller link: where values sit
// on the bar for every direction and base point, the colouring of the lit
// part with its thresholds, tables of one entry and none, the cached
// layers, and the factory's conversion to and from the project record.

#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Meter.h"
#include "View/Widgets/MeterFactory.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// One step of the eleven-entry table is 20 pixels on this length and a fiftieth of it is 4, so the
// positions the tests expect fall on whole pixels.
constexpr int barLength = 200;

// Pass 0, 1 or 2 only, as the number indexes the array directly. The order is shared with
// stretch(), which puts the minimum at the left for 0, at the right for 1 and at the bottom for 2.
const char* directionId(int direction)
{
    static const char* const ids[] = {"ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES",
                                      "ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES",
                                      "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES"};
    return ids[direction];
}

// The tests hold their meters as locals, so each meter is gone before the link, a member of the
// fixture, is destroyed.
class MeterFixture : public ::testing::Test
{
protected:
    MeterFixture()
    {
        link.deviceModels[7] = "DZM";
        RecordingControllerLink::Parameter meter;
        meter.behavior = "Meter";
        // Texts run from 0 to 10 and device values from 100 to 110, so a device value is never
        // equal to its table position. A mix-up of the two shows: 105 is position 5 and has to
        // land at half of the bar.
        for (int i = 0; i <= 10; ++i) {
            meter.values.push_back(std::to_string(i));
            meter.contactValues.push_back(100 + i);
        }
        meter.unit = "dB";
        meter.means = "Input";
        meter.scales["a"] = {{0, "0"}, {5, "5"}, {10, "10"}, {99, "beyond the table"}};
        link.parameters[{"DZM", "Mtr"}] = meter;
        // A meter table proper: its unit is no input unit, so a threshold is
        // one of its texts as they stand.
        RecordingControllerLink::Parameter level = meter;
        level.means = "Meter";
        link.parameters[{"DZM", "Lvl"}] = level;
        RecordingControllerLink::Parameter single = meter;
        // Both lists are replaced together, because a text and its device value belong to the same
        // position. Only device value 100 remains known to this table.
        single.values = {"0"};
        single.contactValues = {100};
        link.parameters[{"DZM", "One"}] = single;
        // The margin depends on the display settings in force, so it is worked out at run time and
        // the widget sizes are derived from it.
        margin = Common::centimetersToPixels(0.12, Common::currentDisplaySizeText(), Common::currentAspectRatioText());
    }

    // A meter whose bar is `barLength` long and 20 wide, at (0, 0).
    DictionaryType properties(int direction, const std::string& parameter = "Mtr") const
    {
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_METER");
        // The widget is made longer than the bar by one margin at each end. With a margin of 5
        // pixels it would be 210 long, which leaves 200 for the bar.
        const int along = barLength + 2 * margin;
        // Direction 2 stands upright, so the length goes into the height. The other two lie flat
        // and take it as their width.
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, direction == 2 ? 60 : along);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, direction == 2 ? along : 60);
        p.set(WIDGET_APPEARANCE_DIRECTION, 0, std::string(directionId(direction)));
        p.set(WIDGET_APPEARANCE_METER_BARWIDTH, 0, 20);
        // Caption and scale are switched off so that the length only has to hold the bar and its
        // two margins.
        p.set(WIDGET_LABEL_VISIBLE, 0, false);
        p.set(WIDGET_SCALE_POSITION, 0, std::string("ID_RESSTR_LISTS_SCALEPOSITION_NONE"));
        // An empty parameter leaves out the whole binding, which is how a test gets an unassigned
        // meter. The device number and address set here have to match those report() notifies.
        if (!parameter.empty()) {
            p.set(WIDGET_CONTROL_DEVICEID, 0, 7);
            p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("M0"));
            p.set(WIDGET_CONTROL_PARAMETERID, 0, parameter);
            p.set(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string());
        }
        return p;
    }

    // The cast is unchecked, so the properties must be those of a meter, as properties() makes
    // them. Calls queued while the meter is made are run before it is returned, so a test starts
    // from a settled meter.
    std::unique_ptr<Meter> build(const DictionaryType& p)
    {
        std::unique_ptr<Meter> meter(static_cast<Meter*>(createWidget(p, true).release()));
        processQueuedCalls();
        return meter;
    }

    // Sends a raw device value to every observer of the address, so all meters alive in a test
    // receive it, not just the one built last. The queued calls are run before returning, so a
    // test can read the result at once.
    void report(int value)
    {
        link.registry.forEachObserver(7, "M0", [&](IParamObserver& o) { o.notifyRawValue(0, value, std::string()); });
        processQueuedCalls();
    }

    // The stretch of the bar from `from` to `to`, fractions of the bar's
    // length counted from its minimum end.
    QRectF stretch(const Meter& meter, int direction, double from, double to) const
    {
        // Fractions become pixels first, then are laid from the end where the minimum sits. For
        // direction 1, the stretch 0.0 to 0.3 gives a = 0 and b = 60: a rectangle 60 wide that
        // ends at the right edge. Direction 2 subtracts from the bottom because y grows downwards.
        const QRectF area = meter.barArea();
        const double a = from * barLength;
        const double b = to * barLength;
        if (direction == 0)
            return QRectF(area.left() + a, area.top(), b - a, area.height());
        if (direction == 1)
            return QRectF(area.right() - b, area.top(), b - a, area.height());
        return QRectF(area.left(), area.bottom() - b, area.width(), b - a);
    }

    static QImage rendered(Meter& meter)
    {
        // The bounding box need not start at (0, 0), so the painter is shifted to bring its top
        // left corner to the image's first pixel. colourAt() subtracts the same corner to find its
        // pixel again.
        const QRectF box = meter.boundingRect();
        return render(box.size().toSize(), [&](QPainter& painter) {
            painter.translate(-box.topLeft());
            meter.paint(&painter, nullptr, nullptr);
        });
    }

    // The colour at a fraction of the bar from its minimum end, on the bar's axis.
    static QColor colourAt(Meter& meter, const QImage& image, double fromMinimum)
    {
        // This counts upwards from the bottom of the bar, so it fits upright meters only
        // (direction 2). A fraction of 0.60 reads the pixel 120 above the bottom of a 200 pixel
        // bar.
        const QRectF area = meter.barArea();
        const QPointF at(area.center().x() - meter.boundingRect().left(),
                         area.bottom() - fromMinimum * area.height() - meter.boundingRect().top());
        return image.pixelColor(at.toPoint());
    }

    RecordingControllerLink link;
    int margin = 0;
};

TEST_F(MeterFixture, ValuesSitByTablePositionForEveryDirectionAndBasePoint)
{
    struct Row
    {
        int direction;
        const char* basePoint;
        int reported; // device value; 100 + table position
        double from;  // the lit stretch, from the minimum end
        double to;
    };
    const char* const min = "ID_RESSTR_LISTS_BARBASEPOINT_MIN";
    const char* const max = "ID_RESSTR_LISTS_BARBASEPOINT_MAX";
    const char* const centre = "ID_RESSTR_LISTS_BARBASEPOINT_CENTER";
    // The lit stretch runs between the base point and the value's position. Device value 108 is
    // position 8 of 10, so from the centre it lights 0.5 to 0.8, while 102 lies below the centre
    // and lights 0.2 to 0.5. From the maximum, 103 lights 0.3 to 1.0.
    const Row rows[] = {
        {2, min, 105, 0.0, 0.5},    {2, max, 105, 0.5, 1.0},   {2, centre, 108, 0.5, 0.8},
        {2, centre, 102, 0.2, 0.5}, {0, min, 110, 0.0, 1.0},   {0, max, 103, 0.3, 1.0},
        {1, min, 103, 0.0, 0.3},    {1, centre, 101, 0.1, 0.5}, {0, centre, 109, 0.5, 0.9},
        // A value the table lacks shows the minimum: an empty bar from the
        // minimum end, a full one from the maximum end.
        {2, min, 42, 0.0, 0.0},     {1, max, 42, 0.0, 1.0},
    };
    for (const Row& row : rows) {
        DictionaryType p = properties(row.direction);
        p.set(WIDGET_CONTROL_BARBASEPOINT, 0, std::string(row.basePoint));
        auto meter = build(p);
        // The expected stretches are computed from barLength, so they mean nothing unless the
        // meter's own bar has exactly this length.
        ASSERT_EQ(meter->meterLength(), barLength);
        report(row.reported);
        const QRectF expected = stretch(*meter, row.direction, row.from, row.to);
        const QRectF lit = meter->litRect();
        EXPECT_NEAR(lit.left(), expected.left(), 1) << row.direction << " " << row.basePoint << " " << row.reported;
        EXPECT_NEAR(lit.right(), expected.right(), 1) << row.direction << " " << row.basePoint << " " << row.reported;
        EXPECT_NEAR(lit.top(), expected.top(), 1) << row.direction << " " << row.basePoint << " " << row.reported;
        EXPECT_NEAR(lit.bottom(), expected.bottom(), 1) << row.direction << " " << row.basePoint << " " << row.reported;
    }
}

// The mark has a height of its own, so at both ends of the table it cannot be centred on the value
// and still stay inside the bar.
TEST_F(MeterFixture, APointMeterShowsOneMarkInsideTheBarAtEveryValue)
{
    DictionaryType p = properties(2);
    p.set(WIDGET_CONTROL_METERTYPE, 0, std::string("ID_RESSTR_LISTS_METERTYPE_POINT"));
    auto meter = build(p);
    const QRectF area = meter->barArea();
    for (const int reported : {100, 105, 110}) {
        report(reported);
        const QRectF mark = meter->litRect();
        EXPECT_TRUE(area.contains(mark)) << reported;
        EXPECT_EQ(mark.height(), 4) << "a fiftieth of the bar";
        // Device value 105 expects the mark's centre 100 pixels above the bottom. At 110 the exact
        // place would be 200, but a mark 4 high that stays inside can have its centre at 198 at
        // most, hence the tolerance.
        EXPECT_NEAR(area.bottom() - mark.center().y(), (reported - 100) * barLength / 10.0, 4) << reported;
    }
}

// level() counts pixels from the maximum end: 0 is a full bar and barLength an empty one.
TEST_F(MeterFixture, ATableOfOneEntryHasItAtFullScaleAndNoTableUsesPixels)
{
    auto single = build(properties(2, "One"));
    report(100);
    EXPECT_EQ(single->level(), 0) << "the only value is the maximum";
    // The table has no entry for 55, so the meter falls back to its minimum end, even though its
    // only entry sits at the maximum.
    report(55);
    EXPECT_EQ(single->level(), barLength);

    // The link knows no parameter of this name, so the meter gets no table and takes the reported
    // number as pixels from the minimum end, held within the bar: 50 gives 200 - 50 = 150, 500 is
    // cut to a full bar and -30 to an empty one.
    auto pixels = build(properties(2, "Unknown"));
    ASSERT_TRUE(pixels->deviceValues().empty());
    for (const auto& [reported, level] : {std::pair {50, 150}, {0, 200}, {500, 0}, {-30, 200}}) {
        report(reported);
        EXPECT_EQ(pixels->level(), level) << reported;
    }
}

TEST_F(MeterFixture, TheLitPartTakesItsColourStyleAndThresholds)
{
    const QColor red(255, 0, 0), yellow(255, 255, 0), green(0, 255, 0);
    struct Row
    {
        const char* style;
        const char* parameter;
        const char* threshold1;
        const char* threshold2;
        int reported;
        // Colours at 10 %, 60 % and 95 % of the bar from the minimum end.
        QColor low, middle, high;
    };
    // The test sets neither colour, so these are the lit and unlit colours that the default
    // properties give.
    const QColor on(53, 161, 107), off(0, 0, 0);
    // With thresholds 9 and 5 the zones change at 0.9 and 0.5 of the bar, so the three samples
    // fall into one zone each. Device value 107 lights the bar up to 0.7: the middle sample is
    // still lit and the high one shows the unlit colour.
    const Row rows[] = {
        {"ID_RESSTR_LISTS_COLORSTYLE_SINGLE", "Mtr", "", "", 110, on, on, on},
        {"ID_RESSTR_LISTS_COLORSTYLE_SINGLE", "Mtr", "", "", 105, on, off, off},
        // The unit of a threshold text is cut off.
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Mtr", "9dB", "5", 110, green, yellow, red},
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Mtr", "9dB", "5", 107, green, yellow, off},
        // A table without an input unit: its own texts resolve; a text with
        // a unit is not one of them.
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Lvl", "9", "5", 110, green, yellow, red},
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Lvl", "9", "5", 107, green, yellow, off},
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Lvl", "9dB", "5dB", 110, green, green, green},
        // Thresholds the table lacks leave their zones empty.
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Mtr", "", "5", 110, green, yellow, yellow},
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Mtr", "", "", 110, green, green, green},
        // Without a table the zones split at 5 % and 50 % from the top.
        {"ID_RESSTR_LISTS_COLORSTYLE_TRI", "Unknown", "", "", barLength, green, yellow, red},
        {"ID_RESSTR_LISTS_COLORSTYLE_C", "Mtr", "", "", 110, QColor(0, 34, 246), QColor(0, 133, 241),
         QColor(0, 208, 237)},
    };
    for (const Row& row : rows) {
        DictionaryType p = properties(2, row.parameter);
        p.set(WIDGET_APPEARANCE_COLORSTYLE, 0, std::string(row.style));
        p.set(WIDGET_CONTROL_COLORTHRESHOLD1, 0, std::string(row.threshold1));
        p.set(WIDGET_CONTROL_COLORTHRESHOLD2, 0, std::string(row.threshold2));
        auto meter = build(p);
        report(row.reported);
        const QImage image = rendered(*meter);
        const std::string name = std::string(row.style) + " " + row.threshold1 + "/" + row.threshold2 + " " +
                                 std::to_string(row.reported);
        EXPECT_TRUE(near(colourAt(*meter, image, 0.10), row.low, 12)) << name;
        EXPECT_TRUE(near(colourAt(*meter, image, 0.60), row.middle, 12)) << name;
        // The high sample is read at 0.975, which is 195 pixels up. Without a table the red zone
        // covers just the top 5 %, from 190 to 200, so this point lies in its middle and not on
        // its border.
        EXPECT_TRUE(near(colourAt(*meter, image, 0.975), row.high, 12))
            << name << " " << colourAt(*meter, image, 0.975).name().toStdString();
    }
}

// A meter that notes the areas it is asked to repaint.
class ExposedMeter : public Meter
{
public:
    ExposedMeter(const DictionaryType& properties)
        : Meter(properties, true)
    {
        // Without this flag Qt passes the whole bounding rectangle as the exposed one, and a
        // partial repaint could not be told from a full one.
        setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        // Recorded in the item's own coordinates, like barArea(), so the two can be compared
        // directly. A call without an option counts as a full repaint.
        exposed.push_back(option ? option->exposedRect : boundingRect());
        Meter::paint(painter, option, widget);
    }
    // Grows with each paint. A test clears it before the step it wants to observe.
    std::vector<QRectF> exposed;
};

TEST_F(MeterFixture, ValuesRepaintOnlyTheChangedStretchAndReuseTheCachedLayers)
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    // A fixed scene rectangle keeps the view from adjusting itself to the item's bounds, which
    // could cause repaints that have nothing to do with values.
    view.setSceneRect(0, 0, 400, 400);
    auto meter = std::make_unique<ExposedMeter>(properties(2));
    scene.addItem(meter.get());
    view.show();
    // The first paint has to be over before the layer builds are counted, or building the layers
    // for the first time would look like a rebuild caused by the value.
    ASSERT_TRUE(processUntil([&] { return !meter->exposed.empty(); }));
    const int builds = meter->layerBuilds();
    meter->exposed.clear();
    report(104);
    ASSERT_TRUE(processUntil([&] { return !meter->exposed.empty(); }));
    EXPECT_EQ(meter->layerBuilds(), builds) << "values draw from the cached layers";
    // The view widens exposures by a few pixels for antialiasing.
    const QRectF bar = meter->barArea().adjusted(-3, -3, 3, 3);
    for (const QRectF& rect : meter->exposed)
        EXPECT_TRUE(bar.contains(rect)) << "repainted outside the bar: " << rect.x() << "," << rect.y() << " "
                                        << rect.width() << "x" << rect.height();

    meter->exposed.clear();
    report(104);
    // No paint is expected here, so there is no condition to wait for and the queued calls are
    // simply run.
    processQueuedCalls();
    EXPECT_TRUE(meter->exposed.empty()) << "the same value repaints nothing";

    meter->setGeometry(QRect(0, 0, 60, 300));
    ASSERT_TRUE(processUntil([&] { return meter->layerBuilds() == builds + 1; })) << "a new size draws the layers again";
    // Adding the item gave its ownership to the scene. Removing it hands that back, so the
    // unique_ptr alone deletes the meter.
    scene.removeItem(meter.get());
}

// A meter whose bar width or size changed after it showed a value paints
// that value as a meter made with the new properties does, and a new value
// repaints the stretch where the bar now lies: the bar is laid out again
// with every such change.
TEST_F(MeterFixture, AChangedBarWidthOrSizeMovesTheBarAsIfMadeWithIt)
{
    // One change in two forms: `made` writes it into the properties of a new meter, `applied`
    // makes it on a living one. Both must describe the same end state, or the comparison below
    // fails for no fault of the meter.
    struct Change
    {
        const char* name;
        std::function<void(DictionaryType&)> made;
        std::function<void(Meter&)> applied;
    };
    // The size change's functions hold this by reference, so it has to outlive the list below.
    const int along = barLength + 2 * margin;
    const std::vector<Change> changes {
        {"bar width", [](DictionaryType& p) { p.set(WIDGET_APPEARANCE_METER_BARWIDTH, 0, 40); },
         [](Meter& m) { m.propertyChanged(WIDGET_APPEARANCE_METER_BARWIDTH, 0, 40); }},
        {"size",
         [&](DictionaryType& p) {
             p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 100);
             p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, along / 2);
         },
         [&](Meter& m) { m.setGeometry(QRect(0, 0, 100, along / 2)); }},
    };
    for (const Change& change : changes) {
        std::unique_ptr<Meter> meter = build(properties(2));
        // A value is shown before the change, so there is a lit stretch laid out on the old bar
        // that could wrongly be kept.
        report(105);
        const QImage before = rendered(*meter);
        const QRectF barBefore = meter->barArea();
        change.applied(*meter);
        DictionaryType p = properties(2);
        change.made(p);
        std::unique_ptr<Meter> made = build(p);
        // Both meters observe the same address, so this one report brings them to the same value.
        // The changed meter moves there from 105, the new one from its starting state.
        report(107);
        EXPECT_NE(meter->barArea(), barBefore) << change.name;
        EXPECT_EQ(meter->barArea(), made->barArea()) << change.name;
        EXPECT_EQ(meter->litRect(), made->litRect()) << change.name;
        EXPECT_EQ(rendered(*meter).size(), rendered(*made).size()) << change.name;
        EXPECT_EQ(rendered(*meter), rendered(*made)) << change.name;
        // Guards the comparison above: two equal images would prove little if the change had
        // altered nothing visible.
        EXPECT_NE(rendered(*meter), before) << change.name;
    }
}

TEST_F(MeterFixture, AnUnassignedMeterShowsNotAssignedAndNeverMoves)
{
    auto meter = build(properties(2, ""));
    EXPECT_EQ(meter->statusIndicator()->deviceStatus(), StatusIndicator::NotAssigned);
    EXPECT_TRUE(link.events().empty()) << "registers nothing";
    // The level equals the bar's length, which is the minimum end, so the bar is empty.
    EXPECT_EQ(meter->level(), meter->meterLength());
    // The value is set through the control itself, the way an input widget would send one, to show
    // that nothing reaches the link.
    meter->widgetControl()->setValue(5);
    EXPECT_TRUE(link.events().empty()) << "a meter sends nothing";
}

TEST_F(MeterFixture, TheFactoryCarriesTheRecordToTheDictionaryAndBack)
{
    MeterFactory& factory = MeterFactory::instance();
    WidgetInfo record(WIDGETTYPE_METER);
    record.Name = "Level";
    record.Left = 12;
    record.Top = 34;
    record.Width = 56;
    record.Height = 300;
    // The pointer leads into the record, so what is set through it is what the factory reads
    // below.
    auto* design = record.design<MeterWidgetInfo>();
    // The record keeps its choices as numbers and the dictionary as text identifiers. For the
    // meter type 1 becomes POINT, for the base point CENTER and for the colour style TRI, and the
    // way back has to return the same numbers.
    design->Direction = 1;
    design->ColorStyle = 1;
    design->MeterType = 1;
    design->BarBasePoint = 1;
    design->ColorThreshold1 = "-6dB";
    design->ColorThreshold2 = "-18dB";
    design->SlitWidth = 17;
    design->RoundedCorners = false;
    *design->On = ColorInfo(1, 2, 3);
    design->Scale->Position = 3;
    design->Scale->Width = 2;

    const DictionaryType properties = factory.fromWidgetInfo(0, record);
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_METERTYPE)), "ID_RESSTR_LISTS_METERTYPE_POINT");
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_BARBASEPOINT)), "ID_RESSTR_LISTS_BARBASEPOINT_CENTER");
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_APPEARANCE_COLORSTYLE)), "ID_RESSTR_LISTS_COLORSTYLE_TRI");
    EXPECT_TRUE(anyCastBoolOrFalse(properties.get(WIDGET_SCALE_IMAGEVISIBLE)));

    const std::unique_ptr<WidgetInfo> back = factory.toWidgetInfo(properties);
    // The checks below read through this pointer, so the test has to stop here if there is no
    // record.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, "Level");
    EXPECT_EQ(back->Left, 12);
    EXPECT_EQ(back->Height, 300);
    EXPECT_FALSE(back->ValueLabel) << "a meter has no value label";
    const auto* again = back->design<MeterWidgetInfo>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Direction, 1);
    EXPECT_EQ(again->ColorStyle, 1);
    EXPECT_EQ(again->MeterType, 1);
    EXPECT_EQ(again->BarBasePoint, 1);
    EXPECT_EQ(again->ColorThreshold1, "-6dB");
    EXPECT_EQ(again->ColorThreshold2, "-18dB");
    EXPECT_EQ(again->SlitWidth, 17);
    EXPECT_EQ(again->On->Red, 1);
    EXPECT_EQ(again->Scale->Position, 3);
    EXPECT_EQ(again->Scale->Width, 2);

    // The touch panel keeps its own meter type and base point.
    const DictionaryType touch = factory.completeProperties(properties);
    // The properties passed in say POINT, yet the completed ones say BAR: this setting is
    // replaced, while the threshold checked below is carried over unchanged.
    EXPECT_EQ(anyCastStringOrEmpty(touch.get(WIDGET_CONTROL_METERTYPE)), "ID_RESSTR_LISTS_METERTYPE_BAR");
    EXPECT_FALSE(anyCastBoolOrFalse(touch.get(WIDGET_SCALE_VALUEVISIBLE)));
    EXPECT_EQ(anyCastStringOrEmpty(touch.get(WIDGET_CONTROL_COLORTHRESHOLD1)), "-6dB");
}

} // namespace

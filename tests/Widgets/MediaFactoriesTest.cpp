// The factories of the play-information, transport, shape, system-monitor
// and device-line kinds: records through dictionaries and back, and where
// each decides something of its own.

#include "Model/Converters/WidgetTypeNames.h"
#include "Model/Designs/PlayInfoWidgetInfo.h"
#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/Designs/SystemMonitorWidgetInfo.h"
#include "Model/Designs/TransportControlsWidgetInfo.h"
#include "Model/Designs/VellmarWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/PlayInfoFactory.h"
#include "View/Widgets/ShapeFactory.h"
#include "View/Widgets/SystemMonitorFactory.h"
#include "View/Widgets/TransportFactory.h"
#include "View/Widgets/VellmarFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "tests/Widgets/DictionaryText.h"
#include "tests/Widgets/RecordXml.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QGraphicsItem>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// The type name is derived from the record's own WidgetType, so a record and the name it is
// converted under cannot disagree in these tests.
DictionaryType toProperties(const WidgetInfo& widget)
{
    return widgetInfoToProperties(widgetTypeToString(widget.WidgetType), 0, widget);
}

std::string textAt(const DictionaryType& properties, DictionaryType::Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

// A record of the type with a name, size, caption, a bound parameter and
// design values away from their defaults.
WidgetInfo sampleRecord(int type)
{
    // The constructor is relied on to supply the design object for the type and, for the kinds
    // that take one, the Parameter; both are used below without being created here. Only the label
    // has to be added by hand.
    WidgetInfo widget(type);
    widget.Name = "w";
    widget.Width = 300;
    widget.Height = 60;
    widget.Left = 12;
    widget.Top = 34;
    // The label object has to exist before its Text is written through the Label pointer on the
    // next line. Ownership passes to the record.
    widget.setWidgetLabelInfo(std::make_unique<WidgetLabelInfo>());
    widget.Label->Text = "caption";
    // Only these three kinds get an assignment. The later tests rely on this split: they look for
    // "P0" or "SD/Player" in these kinds and expect no device key at all for the shape and the
    // system monitor.
    if (type == WIDGETTYPE_PLAYINFO || type == WIDGETTYPE_TRANSPORT || type == WIDGETTYPE_VELLMAR) {
        widget.Parameter->slot(0).DeviceId = 7;
        widget.Parameter->slot(0).ParameterId = "SD/Player";
        widget.Parameter->slot(0).Address = "P0";
    }
    // Each branch tests the design's actual class, not the type number, and a null pointer passes
    // control to the next. If no branch matches, the design simply keeps its constructed values.
    if (auto* design = widget.design<PlayInfoWidgetInfo>()) {
        design->CornerRadius = 6;
        design->TextColor->Red = 10;
        design->Border->Size = 3;
    } else if (auto* transport = widget.design<TransportControlsWidgetInfo>()) {
        transport->Buttons->Green = 20;
        transport->CornerRadius = 5;
    } else if (auto* shape = dynamic_cast<ImageWidgetInfo*>(widget.design())) {
        // ShapeType 1 comes out of the conversion as ID_RESSTR_LISTS_SHAPE_ELLIPSE, which differs
        // from the rectangle the factory starts with. The inner Text is separate from the label
        // caption and arrives under WIDGET_TEXT_ONTEXT.
        shape->ShapeType = 1;
        shape->Text = "inside";
        shape->Effect = 2;
    } else if (auto* monitor = dynamic_cast<SystemMonitorWidgetInfo*>(widget.design())) {
        // Effect 1 has to convert to a name other than the one for no effect, so a value lost on
        // the way shows up as ID_RESSTR_LISTS_EFFECT_NONE.
        monitor->Effect = 1;
        monitor->HorizontalAlignment = 0;
        monitor->TextColor->Blue = 30;
    }
    return widget;
}

TEST(MediaFactories, EveryKindSurvivesRecordToPropertiesToRecordAndBuildsItsWidget)
{
    for (const int type : {WIDGETTYPE_PLAYINFO, WIDGETTYPE_TRANSPORT, WIDGETTYPE_SHAPE, WIDGETTYPE_SYSTEMMONITOR,
                           WIDGETTYPE_VELLMAR}) {
        const WidgetInfo widget = sampleRecord(type);
        const DictionaryType properties = toProperties(widget);
        // A failed ASSERT leaves the whole test function, not just this pass, so the kinds later
        // in the list are then not examined.
        ASSERT_EQ(textAt(properties, WIDGET_GENERAL_TYPE), widgetTypeToString(type));
        const auto once = propertiesToWidgetInfo(properties);
        ASSERT_NE(once, nullptr) << widgetTypeToString(type);
        EXPECT_EQ(once->WidgetType, type);
        // The second trip is compared with the first, not with the sample record. Whatever the
        // first conversion fills in or normalises is therefore no difference; what must hold is
        // that converting again changes nothing more. Whether single values arrive at all is
        // checked in the next test.
        const auto twice = propertiesToWidgetInfo(toProperties(*once));
        EXPECT_EQ(xmlOf(*twice), xmlOf(*once)) << widgetTypeToString(type);
        EXPECT_EQ(dictionaryText(toProperties(*twice)), dictionaryText(toProperties(*once)));
        // The shape is left out of the caption check; its visible text is the design's own Text,
        // checked in the next test.
        if (type != WIDGETTYPE_SHAPE) {
            EXPECT_EQ(textAt(properties, WIDGET_LABEL_TEXT), "caption") << widgetTypeToString(type);
        }
        EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_POSITIONX)), 12);
        // The widget is built from the first dictionary, straight from the sample record, and is
        // destroyed again at the end of this statement.
        EXPECT_NE(createWidget(properties, false), nullptr) << widgetTypeToString(type);
    }
}

TEST(MediaFactories, TheDesignValuesAndTheAssignmentReachTheDictionary)
{
    const DictionaryType playInfo = toProperties(sampleRecord(WIDGETTYPE_PLAYINFO));
    EXPECT_EQ(anyCastIntOrZero(playInfo.get(WIDGET_APPEARANCE_CORNERRADIUS)), 6);
    EXPECT_EQ(anyCastIntOrZero(playInfo.get(WIDGET_APPEARANCE_BORDERWIDTH)), 3);
    // Colours are nested dictionaries, so reading one channel takes two lookups: first the colour
    // under its own key, then COLOR_RED inside it, which holds the 10 set in sampleRecord.
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(playInfo.get(WIDGET_TEXT_ONCOLOR)).get(COLOR_RED)), 10);
    EXPECT_EQ(textAt(playInfo, WIDGET_CONTROL_PARAMETERADDRESS), "P0");
    // sampleRecord does not set this flag, so the true value has to come from the record's initial
    // state or from the conversion.
    EXPECT_TRUE(anyCastBoolOrFalse(playInfo.get(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE)));

    const DictionaryType transport = toProperties(sampleRecord(WIDGETTYPE_TRANSPORT));
    EXPECT_EQ(anyCastIntOrZero(
                  anyCastDictionaryOrEmpty(transport.get(WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR)).get(COLOR_GREEN)),
              20);
    EXPECT_EQ(textAt(transport, WIDGET_CONTROL_PARAMETERID), "SD/Player");

    const DictionaryType shape = toProperties(sampleRecord(WIDGETTYPE_SHAPE));
    EXPECT_EQ(textAt(shape, WIDGET_APPEARANCE_SHAPE), "ID_RESSTR_LISTS_SHAPE_ELLIPSE");
    EXPECT_EQ(textAt(shape, WIDGET_TEXT_ONTEXT), "inside");
    EXPECT_FALSE(shape.contains(WIDGET_CONTROL_DEVICEID)) << "a shape carries no parameter";

    const DictionaryType monitor = toProperties(sampleRecord(WIDGETTYPE_SYSTEMMONITOR));
    const DictionaryType vellmar = toProperties(sampleRecord(WIDGETTYPE_VELLMAR));
    EXPECT_FALSE(monitor.contains(WIDGET_CONTROL_DEVICEID)) << "the system monitor carries no device";
    EXPECT_EQ(textAt(vellmar, WIDGET_CONTROL_PARAMETERADDRESS), "P0") << "the device-line tile carries one";
    EXPECT_NE(textAt(monitor, WIDGET_APPEARANCE_EFFECTTYPE), "ID_RESSTR_LISTS_EFFECT_NONE");
    EXPECT_FALSE(anyCastBoolOrFalse(monitor.get(WIDGET_CONTROL_CONFIRMATIONENABLE)))
        << "a tile from a project never asks for confirmation";
}

TEST(MediaFactories, DefaultsHoldNoPlayerRecordAndTheShapeIsAGreenRectangle)
{
    // The list type is spelled out because the two addresses have different pointer types, and a
    // plain braced list in a range-for could not deduce a common one.
    for (IWidgetFactory* factory :
         std::initializer_list<IWidgetFactory*> {&PlayInfoFactory::instance(), &TransportFactory::instance()}) {
        const DictionaryType defaults = factory->defaultProperties(0);
        // These keys must be absent altogether, which is why contains is asked; an empty value
        // stored under one of them would fail the check.
        EXPECT_FALSE(defaults.contains(WidgetKey::Value));
        EXPECT_FALSE(defaults.contains(WidgetKey::PlayInfoTemplate));
        EXPECT_FALSE(defaults.contains(WidgetKey::TransportFlag1));
        EXPECT_TRUE(anyCastBoolOrFalse(defaults.get(WIDGET_APPEARANCE_LOCKASPECTRATIO)));
    }
    const DictionaryType shape = ShapeFactory::instance().defaultProperties(0);
    EXPECT_EQ(textAt(shape, WIDGET_GENERAL_TYPE), "ID_RESSTR_WIDGETTYPE_SHAPE");
    EXPECT_EQ(textAt(shape, WIDGET_APPEARANCE_SHAPE), "ID_RESSTR_LISTS_SHAPE_RECTANGLE");
    EXPECT_EQ(textAt(shape, WIDGET_APPEARANCE_BORDERSTYLE), "ID_RESSTR_LISTS_BORDERSTYLE_NONE");
    // The default rectangle still carries a point list: five x,y pairs with coordinates from 0.00
    // to 1.00, the second at the middle of the top edge if y grows downwards. The comparison is on
    // text, so the two decimals and the single spaces count too.
    EXPECT_EQ(textAt(shape, WIDGET_APPEARANCE_SHAPEPOINTS), "0.00,0.40 0.50,0.00 1.00,0.40 0.81,1.00 0.19,1.00");
    const DictionaryType fill = anyCastDictionaryOrEmpty(shape.get(WIDGET_APPEARANCE_ONCOLOR));
    EXPECT_EQ(std::make_tuple(anyCastIntOrZero(fill.get(COLOR_RED)), anyCastIntOrZero(fill.get(COLOR_GREEN)),
                              anyCastIntOrZero(fill.get(COLOR_BLUE))),
              std::make_tuple(53, 161, 107));
    // The lookup uses the name of a shape, not of a widget type. Only the type of the stored value
    // is compared, so any string passes here, whatever it says.
    EXPECT_EQ(DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_LISTS_SHAPE_POLYGON").get(WIDGET_GENERAL_TYPE)
                  .type(),
              typeid(std::string));
}

// Both tiles start 2 cm wide and 1 cm high, stored as pixels of the
// current screen; the system monitor carries no device, the device-line
// tile an empty assignment.
TEST(MediaFactories, TheTilesStartTwoCentimetresByOne)
{
    // The expected sizes are computed from the screen the test runs on, so no pixel count is fixed
    // here and the test holds for different displays.
    const QString screen = Common::currentDisplaySizeText();
    const QString ratio = Common::currentAspectRatioText();
    const int twoCentimetres = Common::centimetersToPixels(2, screen, ratio);
    const int oneCentimetre = Common::centimetersToPixels(1, screen, ratio);
    // If both lengths came out equal, swapped width and height would go unnoticed in the checks
    // below.
    ASSERT_NE(twoCentimetres, oneCentimetre);
    const struct
    {
        const char* name;
        // A reference, so the table points at the shared factory instances and calls reach the
        // concrete factory through the interface.
        IWidgetFactory& factory;
        bool device;
    } cases[] = {{"system monitor", SystemMonitorFactory::instance(), false},
                 {"device-line tile", VellmarFactory::instance(), true}};
    for (const auto& row : cases) {
        // Both controller types have to give the same size and the same answer about the device
        // key.
        for (const int controllerType : {0, 2}) {
            const DictionaryType defaults = row.factory.defaultProperties(controllerType);
            EXPECT_EQ(anyCastIntOrZero(defaults.get(WIDGET_APPEARANCE_SIZEWIDTH)), twoCentimetres) << row.name;
            EXPECT_EQ(anyCastIntOrZero(defaults.get(WIDGET_APPEARANCE_SIZEHEIGHT)), oneCentimetre) << row.name;
            EXPECT_EQ(defaults.contains(WIDGET_CONTROL_DEVICEID), row.device) << row.name;
            const auto tile = createWidget(defaults, false);
            ASSERT_TRUE(tile) << row.name;
            // boundingRect is in the item's own coordinates, so it must start at 0,0 wherever the
            // tile is placed, and it must match the size exactly, with no margin for a pen or
            // frame.
            EXPECT_EQ(tile->graphicsItem()->boundingRect(), QRectF(0, 0, twoCentimetres, oneCentimetre)) << row.name;
        }
    }
}

TEST(MediaFactories, EachKindAnswersItsOwnQuestions)
{
    ShapeFactory& shape = ShapeFactory::instance();
    // Despite its name this dictionary starts out as the default rectangle. It becomes an ellipse
    // only with the set below, so the two widgetTypeName checks show that the answer follows the
    // dictionary and not the factory.
    DictionaryType ellipse = shape.defaultProperties(0);
    EXPECT_EQ(shape.widgetTypeName(ellipse), "ID_RESSTR_LISTS_SHAPE_RECTANGLE") << "the style name is the kind";
    ellipse.set(WIDGET_APPEARANCE_SHAPE, 0, std::string("ID_RESSTR_LISTS_SHAPE_ELLIPSE"));
    EXPECT_EQ(shape.widgetTypeName(ellipse), "ID_RESSTR_LISTS_SHAPE_ELLIPSE");
    EXPECT_EQ(shape.createControl(nullptr, nullptr), nullptr);
    EXPECT_TRUE(shape.templateNames().empty());
    // The keys are kept in a local so that begin and end belong to the same container. Counting,
    // rather than searching, also catches an entry listed twice: the shape choice must not appear,
    // the effect exactly once.
    const auto shapeTree = shape.createPropertyTree(0, ellipse).keys();
    EXPECT_EQ(std::count(shapeTree.begin(), shapeTree.end(), WIDGET_APPEARANCE_SHAPE), 0);
    EXPECT_EQ(std::count(shapeTree.begin(), shapeTree.end(), WIDGET_APPEARANCE_EFFECTTYPE), 1);

    // Completion does not keep every given value: visibility goes in as false and has to come out
    // as true.
    DictionaryType given = shape.defaultProperties(0);
    given.set(WIDGET_GENERAL_VISIBLE, 0, false);
    EXPECT_TRUE(anyCastBoolOrFalse(shape.completeProperties(given).get(WIDGET_GENERAL_VISIBLE)));

    // Two given values meet opposite fates in one completion: the caption "given" is replaced by
    // the empty default, while the text colour 1, 2, 3 with 255 is kept.
    DictionaryType labelled = PlayInfoFactory::instance().defaultProperties(0);
    labelled.set(WIDGET_LABEL_TEXT, 0, std::string("given"));
    labelled.set(WIDGET_TEXT_ONCOLOR, 0, DefaultWidgetProperties::colorProperties(1, 2, 3, 255));
    const DictionaryType completed = PlayInfoFactory::instance().completeProperties(labelled);
    EXPECT_EQ(textAt(completed, WIDGET_LABEL_TEXT), "") << "a touch panel keeps the default caption";
    EXPECT_EQ(dictionaryText(anyCastDictionaryOrEmpty(completed.get(WIDGET_TEXT_ONCOLOR))),
              dictionaryText(DefaultWidgetProperties::colorProperties(1, 2, 3, 255)));

    DictionaryType sparse;
    sparse.set(WIDGET_GENERAL_NAME, 0, std::string("only"));
    EXPECT_EQ(dictionaryText(SystemMonitorFactory::instance().completeProperties(sparse)), dictionaryText(sparse))
        << "the tile adds no defaults";
    EXPECT_TRUE(SystemMonitorFactory::instance().templateNames().empty());
    EXPECT_EQ(VellmarFactory::instance().templateNames(), IWidgetFactory::TextList {"Vellmar"});
    EXPECT_EQ(PlayInfoFactory::instance().templateNames(), IWidgetFactory::TextList {"Play Info"});
    EXPECT_EQ(TransportFactory::instance().templateNames(), IWidgetFactory::TextList {"Transport"});

    // A real widget of another kind is passed in, so the refusal is tested with an existing panel
    // and not with a null one. The local keeps ownership; the factory is only lent the pointer.
    const auto playInfo = createWidget(PlayInfoFactory::instance().defaultProperties(0), false);
    EXPECT_EQ(TransportFactory::instance().createControl(playInfo.get(), nullptr), nullptr)
        << "the transport control needs a transport panel";
}

} // namespace

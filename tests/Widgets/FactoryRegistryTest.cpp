// The widget factory registry, the image and line factories, the default
// dictionaries and the services the model's converters use.
#include "DictionaryText.h"
#include "RecordXml.h"
#include "WidgetTestSupport.h"

#include "Model/Converters/ConverterServices.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/Designs/LineWidgetInfo.h"
#include "Model/WidgetInfo.h"
#include "Model/WidgetsInfo.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/Image.h"
#include "View/Widgets/ImageFactory.h"
#include "View/Widgets/Line.h"
#include "View/Widgets/LineFactory.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetConverterServices.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"

#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <sstream>

using namespace WidgetTest;

namespace {

// The two ids do not share a prefix: the image id contains PROPERTIESEDITOR and the line id does
// not. The lookup test relies on this when it expects ID_RESSTR_WIDGETTYPE_IMAGE to find nothing.
const std::string imageId = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE";
const std::string lineId = "ID_RESSTR_WIDGETTYPE_LINE";

// A dictionary holding nothing but a type, for cases where the type alone decides the outcome. The
// value is stored as a std::string at index 0.
DictionaryType typed(const std::string& type)
{
    DictionaryType properties;
    properties.set(WIDGET_GENERAL_TYPE, 0, type);
    return properties;
}

// An image record with its fields filled in by hand. Neighbouring fields hold different values,
// such as 30, 40, 200 and 120 for the geometry, so a conversion that swaps or drops one changes
// the XML that the tests compare.
std::unique_ptr<WidgetInfo> projectImage()
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_IMAGE);
    widget->Name = "Logo";
    widget->Group = "Top";
    widget->Visible = true;
    widget->Left = 30;
    widget->Top = 40;
    widget->Width = 200;
    widget->Height = 120;
    widget->ZOrder = 3;
    widget->LockAspectRatio = true;
    auto* design = widget->design<ImageWidgetInfo>();
    design->ShapeType = 2;
    design->ShapePolygonPoints = "0.5,0 1,1 0,1";
    design->CornerRadius = 12;
    design->Gradation = 5;
    design->Border->Size = 6;
    design->Border->Type = 3;
    design->Border->Color = makeOwned<ColorInfo>(10, 20, 30, 200);
    design->BackgroundColor->Color = makeOwned<ColorInfo>(1, 2, 3, 4);
    design->BackgroundColor->Image->ImageId = 7;
    design->BackgroundColor->Image->ImageType = 0;
    design->BackgroundColor->Image->ExpansionMode = 2;
    design->BackgroundColor->Image->Enable = true;
    design->FontDescription = "Noto Sans,12,-1,5,50,0,0,0,0,0";
    design->TextVisible = true;
    design->Text = "Stage left";
    design->TextColor = makeOwned<ColorInfo>(250, 240, 230, 255);
    design->VerticalAlignment = 2;
    design->HorizontalAlignment = 0;
    design->Direction = 1;
    design->Effect = 3;
    return widget;
}

std::unique_ptr<WidgetInfo> projectLine()
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_LINE);
    widget->Name = "Divider";
    widget->Visible = true;
    widget->Left = 300;
    widget->Top = 400;
    widget->ZOrder = 1;
    auto* design = widget->design<LineWidgetInfo>();
    design->StartPoint = {10, 20};
    design->EndPoint = {110, 20};
    design->Style = 2;
    design->Color = makeOwned<ColorInfo>(9, 8, 7, 255);
    design->Width = 3;
    return widget;
}

} // namespace

// Which factory a type name finds: exact ids, and names that are not ids
// by their letters and digits. Every kind a file can hold has its factory.
TEST(FactoryRegistry, LooksUpExactIdsAndLooseNames)
{
    // The loose rows differ from each other in letter case as well. The last three rows have to
    // give null, including a name that looks like an id but is not the registered one, so there is
    // no falling back to a near match.
    const std::vector<std::pair<std::string, IWidgetFactory*>> rows = {
        {imageId, &ImageFactory::instance()},
        {lineId, &LineFactory::instance()},
        {"image", &ImageFactory::instance()},
        {"Line", &LineFactory::instance()},
        {"", nullptr},
        {"ID_RESSTR_WIDGETTYPE_IMAGE", nullptr},
        {"nothing", nullptr},
    };
    for (const auto& [name, factory] : rows)
        EXPECT_EQ(widgetFactory(name), factory) << "\"" << name << "\"";
    // Goes through every type number below WIDGETTYPE_COUNT, so a number added without a factory
    // fails here.
    for (int type = 0; type < WIDGETTYPE_COUNT; ++type)
        EXPECT_NE(widgetFactory(widgetTypeToString(type)), nullptr) << "widget type " << type;
    // The opposite direction: each registered id is counted over all type numbers. A count of 0
    // would mean a factory that no number leads to, and 2 would mean two numbers sharing one id.
    for (const std::string& id : registeredWidgetTypes()) {
        int numbers = 0;
        for (int n = 0; n < WIDGETTYPE_COUNT; ++n)
            numbers += widgetTypeToString(n) == id ? 1 : 0;
        EXPECT_EQ(numbers, 1) << id << " is the id of exactly one widget type number";
    }
}

// A page goes on without the widgets it cannot build.
TEST(FactoryRegistry, AnEmptyOrUnknownTypeCreatesNothing)
{
    // A missing type and an empty type are separate inputs with the same result, a null widget and
    // no exception.
    EXPECT_EQ(createWidget(DictionaryType(), true), nullptr);
    EXPECT_EQ(createWidget(typed(""), true), nullptr);
    // Stricter than widgetFactory(), which does accept "Line" as a loose name. Creating a widget
    // takes the exact id only.
    EXPECT_EQ(createWidget(typed("line"), true), nullptr) << "a loose name is no widget type";
    EXPECT_EQ(createWidget(typed("ID_RESSTR_WIDGETTYPE_NOTHING"), true), nullptr);
    EXPECT_EQ(propertiesToWidgetInfo(typed("nothing")), nullptr);
    // WIDGETTYPE_COUNT is one past the last valid number, so it stands for a kind without a
    // factory. The conversion then yields an empty dictionary.
    EXPECT_EQ(dictionaryText(widgetInfoToProperties("", 0, WidgetInfo(WIDGETTYPE_COUNT))), "");
    EXPECT_EQ(widgetTypeName(typed("nothing")), "");

    const auto image = createWidget(ImageFactory::instance().defaultProperties(0), true);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(dynamic_cast<Image*>(image.get()), nullptr);
    EXPECT_EQ(createWidgetControl(image.get(), nullptr), nullptr) << "the image has no control";
    const auto line = createWidget(LineFactory::instance().defaultProperties(0), true);
    EXPECT_NE(dynamic_cast<Line*>(line.get()), nullptr);
    // The type id has to come back out of a built widget, because propertiesToWidgetInfo()
    // receives just this dictionary in the round trips below.
    EXPECT_EQ(widgetTypeName(line->getProperties()), lineId);
}

// Takes a record through the whole path: record to dictionary, dictionary to widget, the widget's
// dictionary back to a record. The ASSERT checks stop the test before a null result is
// dereferenced.
TEST(FactoryRegistry, ImageRecordSurvivesPropertiesAndWidget)
{
    const auto original = projectImage();
    const DictionaryType properties = widgetInfoToProperties(imageId, 0, *original);
    const auto widget = createWidget(properties, true);
    ASSERT_NE(widget, nullptr);
    const auto back = propertiesToWidgetInfo(widget->getProperties());
    ASSERT_NE(back, nullptr);
    // The records are compared as XML text, so what counts is what gets written to XML. A field
    // that is not written could change without failing this.
    EXPECT_EQ(xmlOf(*back), xmlOf(*original));
    EXPECT_TRUE(anyCastBoolOrFalse(properties.get(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE)))
        << "a project image's picture is always shown when it has one";
}

TEST(FactoryRegistry, LineRecordSurvivesPropertiesAndWidget)
{
    const auto original = projectLine();
    const DictionaryType properties = widgetInfoToProperties(lineId, 0, *original);
    // A dictionary made from a record has to carry this flag, whereas a new line takes its points
    // from a default length, as ANewLineRunsUpFromItsDefaultLength shows.
    EXPECT_TRUE(anyCastBoolOrFalse(properties.get(WidgetKey::LineEndPointsGiven)));
    const auto widget = createWidget(properties, true);
    ASSERT_NE(widget, nullptr);
    const auto back = propertiesToWidgetInfo(widget->getProperties());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(xmlOf(*back), xmlOf(*original));
}

// The model's page conversions reach the factories once the application
// object has installed the widget services.
TEST(FactoryRegistry, PageConversionsCarryTheWidgetsTheFactoriesKnow)
{
    // Installed within the test itself, so the result does not depend on which tests ran before
    // it.
    WidgetConverterServices::install();
    WidgetsInfo widgets;
    widgets.append(projectImage());
    // Placed between two valid widgets, to show that an unknown kind is skipped and does not end
    // the conversion.
    widgets.append(std::make_unique<WidgetInfo>(WIDGETTYPE_COUNT));
    widgets.append(projectLine());
    const DictionaryTypeList dictionaries = widgetsToDictionaryList(0, &widgets);
    ASSERT_EQ(dictionaries.size(), 2u) << "a kind without a factory is left out";
    WidgetsInfo back;
    widgetsFromDictionaryList(dictionaries, &back);
    ASSERT_EQ(back.count(), 2u);
    EXPECT_EQ(xmlOf(*back.getWidgetInfo(0)), xmlOf(*widgets.getWidgetInfo(0)));
    // Leaving out the middle widget moves the later ones up, so index 1 of the result corresponds
    // to index 2 of the source.
    EXPECT_EQ(xmlOf(*back.getWidgetInfo(1)), xmlOf(*widgets.getWidgetInfo(2)));
}

TEST(FactoryRegistry, AddressPolicyKnowsProjectModelsThroughTheController)
{
    RecordingControllerLink link;
    // The policy gets its model names from this link: device 7 is a QJW7-D and device 8 an MTX5-D.
    link.deviceModels = {{7, "QJW7-D"}, {8, "MTX5-D"}};
    WidgetConverterServices::install();
    const auto policy = ConverterServices::parameterAddressPolicy();
    EXPECT_EQ(policy->deviceModelName(7), "QJW7-D");
    EXPECT_TRUE(policy->isSystemWidgetType("QJW7-D"));
    // ZGN7 is not among the link's devices, so the answer depends on the model name and not on
    // which devices are present.
    EXPECT_TRUE(policy->isSystemWidgetType("ZGN7"));
    EXPECT_FALSE(policy->isSystemWidgetType("MTX5-D"));

    // Both slots carry an address, but only the one on device 7 keeps it. Device 8 is not a system
    // widget type, so its "dropped" comes back as an empty string.
    DictionaryType properties = boundWidgetProperties({{7, "typed", "p"}, {8, "dropped", "q"}});
    const auto parameters = widgetParamInfoFromDictionary(properties);
    EXPECT_EQ(parameters->slot(0).Address, "typed");
    EXPECT_EQ(parameters->slot(1).Address, "") << "other models take their address from the specification";
}

TEST(FactoryRegistry, ReadsTheAssignedParameterSlotsInOrder)
{
    // Only slots 2 and 5 are filled in. Slot 5 is given no device or parameter id, so an address
    // and a label are enough for a slot to count as assigned.
    WidgetInfo widget(WIDGETTYPE_SLIDER);
    widget.Parameter->slot(2).DeviceId = 0x0A000001;
    widget.Parameter->slot(2).ParameterId = "InCh/Fader";
    widget.Parameter->slot(5).Address = "MIXER:1";
    widget.Parameter->slot(5).ComponentLabel = "Stage";
    DictionaryType properties;
    // Starts at -1 so that a count which was never written cannot pass for a result.
    int count = -1;
    std::vector<std::pair<int, int>> calls;
    readParameterPropertiesWithCallback(properties, widget, count,
                                        [&](DictionaryType&, int value, int slot) { calls.emplace_back(value, slot); });
    EXPECT_EQ(count, 2);
    // The callback receives the running position first and the source slot second. Slot 2 becomes
    // position 0 and slot 5 becomes position 1, so the gaps between slots disappear.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>> {{0, 2}, {1, 5}}));
    // The dictionary is indexed by the running position, not by the slot: the values of slot 2 are
    // read at index 0 and those of slot 5 at index 1.
    EXPECT_EQ(deviceIdFromPropertyValue(properties.get(WIDGET_CONTROL_DEVICEID, 0)), 0x0A000001u);
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_PARAMETERADDRESS, 1)), "MIXER:1");
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_COMPONENTLABEL, 1)), "Stage");
}

// ---- Defaults and key lists ----

TEST(WidgetDefaults, ImageDefaultsAndCompletion)
{
    ImageFactory& factory = ImageFactory::instance();
    const DictionaryType defaults = factory.defaultProperties(0);
    EXPECT_EQ(widgetTypeOf(defaults), imageId);
    EXPECT_EQ(anyCastIntOrZero(defaults.get(WIDGET_APPEARANCE_BORDERWIDTH)), 4);
    EXPECT_EQ(anyCastStringOrEmpty(defaults.get(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE)),
              "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT");
    EXPECT_GT(anyCastIntOrZero(defaults.get(WIDGET_APPEARANCE_SIZEWIDTH)), 0);
    // rfind() with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this family name. What follows the comma is left open.
    EXPECT_EQ(anyCastStringOrEmpty(defaults.get(WIDGET_TEXT_FONT)).rfind("Noto Sans CJK JP Regular,", 0), 0u);

    // Each entry tests another rule of completion: the wrong type is replaced, visibility is set
    // back to true, the border width 9 is kept, the unknown font family is exchanged while its
    // size 12 stays, and a key that images do not have is removed.
    DictionaryType given = typed("someone else's");
    given.set(WIDGET_GENERAL_VISIBLE, 0, false);
    given.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 9);
    given.set(WIDGET_TEXT_FONT, 0, std::string("Unknown Family,12,-1,5,75,0,0,0,0,0"));
    given.set(WIDGET_LABEL_TEXT, 0, std::string("not an image key"));
    const DictionaryType complete = factory.completeProperties(given);
    EXPECT_EQ(widgetTypeOf(complete), imageId);
    EXPECT_TRUE(anyCastBoolOrFalse(complete.get(WIDGET_GENERAL_VISIBLE)));
    EXPECT_EQ(anyCastIntOrZero(complete.get(WIDGET_APPEARANCE_BORDERWIDTH)), 9);
    EXPECT_EQ(anyCastStringOrEmpty(complete.get(WIDGET_TEXT_FONT)).rfind("Noto Sans CJK JP Regular,12,", 0), 0u);
    EXPECT_FALSE(complete.contains(WIDGET_LABEL_TEXT));
    // Whether a key is supported depends on the first argument: visibility is refused for 2 and
    // accepted for 0. The property tree test below shows the same difference.
    EXPECT_TRUE(factory.isKeyUnsupported(2, WIDGET_GENERAL_VISIBLE));
    EXPECT_FALSE(factory.isKeyUnsupported(0, WIDGET_GENERAL_VISIBLE));
}

TEST(WidgetDefaults, ANewLineRunsUpFromItsDefaultLength)
{
    const DictionaryType defaults = LineFactory::instance().defaultProperties(0);
    const int length = anyCastIntOrZero(defaults.get(WidgetKey::LineDefaultLength));
    // With a length of 0 both end points would coincide, and the direction checked below would
    // mean nothing.
    ASSERT_GT(length, 0);
    Line line(defaults, true);
    ASSERT_EQ(line.points().size(), 2);
    // In Qt's widget coordinates y grows downwards, so a line from (0, length) to (0, 0) starts at
    // the bottom and runs up.
    EXPECT_EQ(line.points()[0], QPointF(0, length));
    EXPECT_EQ(line.points()[1], QPointF(0, 0));
    // any_cast throws unless the stored type is exactly double, so this checks the type of the
    // value as well as the value.
    EXPECT_DOUBLE_EQ(boost::any_cast<double>(line.firstValue(WIDGET_APPEARANCE_ARGUMENT)), 0.0);
    // Completing a dictionary that is already complete must not add, drop or change anything.
    EXPECT_EQ(dictionaryText(LineFactory::instance().completeProperties(defaults)), dictionaryText(defaults));
}

TEST(WidgetDefaults, StyleKeyListsAndTheButtonBlock)
{
    // The sizes are fixed numbers, so adding a key to one of these lists or removing one means
    // changing the count here too.
    EXPECT_EQ(StyleKeyLists::commonStyleKeys().size(), 26u);
    EXPECT_EQ(StyleKeyLists::buttonStyleKeys().size(), 33u);
    EXPECT_EQ(ImageFactory::instance().styleKeys().size(), 19u);
    EXPECT_EQ(LineFactory::instance().styleKeys().size(), 3u);
    std::vector<DictionaryType::Key> collected;
    // The factory is not passed in, only a dictionary that names its type. The collected keys have
    // to match the factory's list in order as well as in content.
    collectStyleKeys(ImageFactory::instance().defaultProperties(0), collected);
    EXPECT_EQ(collected, ImageFactory::instance().styleKeys());
    EXPECT_EQ(ImageFactory::instance().borderStyles(), DefaultWidgetProperties::buttonBorderStyles());
    EXPECT_TRUE(LineFactory::instance().borderStyles().empty());

    const DictionaryType button = DefaultWidgetProperties::buttonProperties();
    EXPECT_EQ(anyCastStringOrEmpty(button.get(WIDGET_BUTTONSTATE)), "OnReleased");
    EXPECT_EQ(button.get(WIDGET_TEXT_FONT).type(), typeid(std::string));
    EXPECT_EQ(anyCastStringOrEmpty(button.get(WIDGET_LABEL_FONT)), anyCastStringOrEmpty(button.get(WIDGET_TEXT_FONT)));
    // Every button style key needs a default in the button block. Only the label margin may be
    // absent, so a new style key without a default fails here.
    for (const DictionaryType::Key key : StyleKeyLists::buttonStyleKeys())
        EXPECT_TRUE(button.contains(key) || key == WIDGET_LABEL_MARGIN) << key;

    DictionaryType scale;
    DefaultWidgetProperties::setLengthProperty(WIDGET_SCALE_WIDTH, scale, 0.0);
    EXPECT_EQ(anyCastIntOrZero(scale.get(WIDGET_SCALE_WIDTH)), 1) << "a scale is at least one pixel wide";
    // Defaults can be requested by a loose name, unlike creating a widget. An unknown name gives
    // an empty dictionary.
    EXPECT_EQ(widgetTypeOf(DefaultWidgetProperties::defaultWidgetProperties("image")), imageId);
    EXPECT_EQ(dictionaryText(DefaultWidgetProperties::defaultWidgetProperties("nothing")), "");
}

TEST(WidgetDefaults, PropertyTreesAndTheirStrippedForms)
{
    const PropertyTreeLayout full = ImageFactory::instance().createPropertyTree(0, {});
    const PropertyTreeLayout touch = ImageFactory::instance().createPropertyTree(2, {});
    ASSERT_EQ(full.groups().size(), 3u);
    EXPECT_EQ(full.groups()[0].items.size(), 3u);
    EXPECT_EQ(touch.groups()[0].items.size(), 2u) << "a touch panel has no visibility";
    // Refers to an item by its position, so inserting or moving an item ahead of it in the second
    // group breaks this check.
    EXPECT_EQ(full.groups()[1].items[11].displayNameId, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR");
    const auto stripped = PropertyTreeLayout::stripped(full).keys();
    EXPECT_EQ(std::count(stripped.begin(), stripped.end(), WIDGET_GENERAL_NAME), 0);
    // Stripping removes exactly two keys from the image's tree, and the check above shows that the
    // name is one of them.
    EXPECT_EQ(stripped.size(), full.keys().size() - 2);

    // A layout built by hand from six control keys, so the stripping rules can be checked without
    // depending on a factory's tree.
    PropertyTreeLayout control;
    control.group(GROUP_CONTROL)
        .item(WIDGET_CONTROL_MODEL)
        .item(WIDGET_CONTROL_LINKMODE)
        .item(WidgetKey::ChannelCaption1)
        .item(WidgetKey::ChannelCaption2)
        .item(WIDGET_CONTROL_ONVALUE)
        .item(WIDGET_CONTROL_SWITCHINGMODE);
    // Plain stripping leaves just the switching mode of the six keys.
    EXPECT_EQ(PropertyTreeLayout::stripped(control).keys(),
              (std::vector<DictionaryType::Key> {WIDGET_CONTROL_SWITCHINGMODE}));
    // With true and false as flags, the link mode and the first channel caption stay as well,
    // while the second caption, the model and the on value are still removed. The remaining keys
    // keep the order of the layout.
    EXPECT_EQ(PropertyTreeLayout::strippedForSelection(control, true, false).keys(),
              (std::vector<DictionaryType::Key> {WIDGET_CONTROL_LINKMODE, WidgetKey::ChannelCaption1,
                                                 WIDGET_CONTROL_SWITCHINGMODE}));
}

#include "Model/Converters/ConverterServices.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes no alpha component, so every colour built here also checks how a missing component is
// read: callers expect alpha 0 after conversion.
DictionaryType colourDictionary(int red, int green, int blue)
{
    DictionaryType colour;
    colour.set(COLOR_RED, 0, red);
    colour.set(COLOR_GREEN, 0, green);
    colour.set(COLOR_BLUE, 0, blue);
    return colour;
}

// Returns void because the fatal ASSERT macro needs that. A null colour ends only this helper,
// before the dereferences below, and the calling test carries on with its remaining checks.
void expectColour(const ColorInfo* colour, int red, int green, int blue, int alpha)
{
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->Red, red);
    EXPECT_EQ(colour->Green, green);
    EXPECT_EQ(colour->Blue, blue);
    EXPECT_EQ(colour->Alpha, alpha);
}

// ---------------------------------------------------------------- type names

TEST(ConvertersWidgetTypeNames, NumbersMapToTheirIds)
{
    // The direct play button's id carries an extra PROPERTIESEDITOR part, so ids cannot be built
    // from the constant's name by one pattern and have to be looked up.
    const std::vector<std::pair<int, std::string>> cases = {
        {WIDGETTYPE_ONOFFBUTTON, "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON"},
        {WIDGETTYPE_DIRECTPLAYBUTTON, "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON"},
        {WIDGETTYPE_DIALER, "ID_RESSTR_WIDGETTYPE_DIALER"},
        {WIDGETTYPE_VELLMAR, "ID_RESSTR_WIDGETTYPE_VELLMAR"},
    };
    // For a known number both lookups must agree; they differ only in how they treat unknown
    // numbers.
    for (const auto& [number, id] : cases) {
        EXPECT_EQ(widgetTypeToString(number), id) << number;
        EXPECT_EQ(widgetTypeIdOrEmpty(number), id) << number;
    }
}

// The set drops duplicates, so its size equals WIDGETTYPE_COUNT only if no two types share an id.
// TestWidgetConverter relies on this when it finds a type number by its id.
TEST(ConvertersWidgetTypeNames, EveryTypeHasItsOwnId)
{
    std::set<std::string> ids;
    for (int number = 0; number < WIDGETTYPE_COUNT; ++number)
        ids.insert(widgetTypeToString(number));
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(WIDGETTYPE_COUNT));
    // A single type with an empty id would still pass the size check, so the empty string is ruled
    // out separately.
    EXPECT_EQ(ids.count(""), 0u);
}

TEST(ConvertersWidgetTypeNames, NumbersOutsideTheTable)
{
    // WIDGETTYPE_COUNT is the first number past the end, and -1 lies just before the start. The
    // cast gives the braced list one element type, which its deduction needs.
    for (const int number : {int(WIDGETTYPE_COUNT), -1, 1000}) {
        try {
            widgetTypeToString(number);
            ADD_FAILURE() << number << " did not raise";
        } catch (const std::out_of_range& error) {
            // The exact text is compared, so rewording the exception message breaks this test.
            EXPECT_STREQ(error.what(), "invalid map<K, T> key");
        }
        // The second lookup reports the same bad number as an empty string and must not throw, as
        // this call sits outside the try block.
        EXPECT_EQ(widgetTypeIdOrEmpty(number), "") << number;
    }
}

// ------------------------------------------------------------------- records

TEST(ConvertersRecords, ColourRoundTripAndMissingComponents)
{
    DictionaryType holder;
    // A colour is itself a dictionary, stored as one value under the property's key.
    holder.set(PAGE_GRID_DOTCOLOR, 0, colorInfoToDictionary(ColorInfo(1, 2, 3, 4)));
    expectColour(colorInfoFromDictionary(holder, PAGE_GRID_DOTCOLOR).get(), 1, 2, 3, 4);

    // Replaces the four-component value at the same key and index with one lacking alpha, so a
    // leftover 4 would show up as a wrong alpha.
    holder.set(PAGE_GRID_DOTCOLOR, 0, colourDictionary(10, 20, 30));
    expectColour(colorInfoFromDictionary(holder, PAGE_GRID_DOTCOLOR).get(), 10, 20, 30, 0);

    // The background key was never set. The result is still a colour record, with all four
    // components 0, and not a null pointer.
    expectColour(colorInfoFromDictionary(holder, PAGE_BACKGROUND_COLOR).get(), 0, 0, 0, 0);
}

TEST(ConvertersRecords, BorderIsNeverEnabled)
{
    // Width, style and colour are all given, and Enable still comes out false: a visible-looking
    // set of border properties does not switch the border on.
    DictionaryType dictionary;
    dictionary.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 3);
    dictionary.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, std::string("ID_RESSTR_LISTS_BORDERSTYLE_SOLID"));
    dictionary.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colourDictionary(9, 8, 7));

    const auto border = borderInfoFromDictionary(dictionary, WIDGET_APPEARANCE_BORDERWIDTH,
                                                 WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR);
    EXPECT_FALSE(border->Enable);
    EXPECT_EQ(border->Size, 3);
    EXPECT_EQ(border->Type, BORDERSTYLE_SOLID);
    expectColour(border->Color.get(), 9, 8, 7, 0);
}

TEST(ConvertersRecords, ImageReferenceIsEnabledWhateverItsVisibility)
{
    DictionaryType dictionary;
    dictionary.set(WIDGET_APPEARANCE_ONCOLOR, 0, colourDictionary(5, 6, 7));
    dictionary.set(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE, 0, false);
    dictionary.set(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, 0, std::string("ID_RESSTR_LISTS_EXPANSIONMODE_FULL"));
    // An image is one value holding a pair, the image type's id string and the image number. Both
    // halves must have these exact types, since the value is stored type-erased.
    dictionary.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0,
                   std::make_pair(std::string("ID_RESSTR_LISTS_IMAGETYPE_PRESET"), 12));

    const auto background = backgroundInfoFromDictionary(
        dictionary, WIDGET_APPEARANCE_ONCOLOR, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
        WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_BUTTON_ONIMAGE);
    expectColour(background->Color.get(), 5, 6, 7, 0);
    // The visibility key was set to false above, so this shows that Enable does not follow it.
    EXPECT_TRUE(background->Image->Enable);
    EXPECT_EQ(background->Image->ExpansionMode, EXPANSIONMODE_FULL);
    EXPECT_EQ(background->Image->ImageType, IMAGETYPE_PRESET);
    EXPECT_EQ(background->Image->ImageId, 12);

    dictionary.set(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, 0, std::string("no such mode"));
    const auto image = imageInfoRefFromDictionary(dictionary, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGE);
    // Compared with the string converter's own answer instead of a constant, so the test fixes
    // only that an unknown mode is passed through that converter, not which mode results.
    EXPECT_EQ(image->ExpansionMode, expansionModeFromString("no such mode"));
}

TEST(ConvertersRecords, ScaleImageKeepsAspectFitAndTypeIsLeftToTheCaller)
{
    // No key for the scale's own colour, its image's expansion mode or its type is set, so the
    // checks on those three show what the conversion supplies by itself.
    DictionaryType dictionary;
    dictionary.set(WIDGET_SCALE_POSITION, 0, std::string("ID_RESSTR_LISTS_SCALEPOSITION_BOTH"));
    dictionary.set(WIDGET_SCALE_WIDTH, 0, 14);
    dictionary.set(WIDGET_SCALE_VALUEVISIBLE, 0, true);
    dictionary.set(WIDGET_SCALE_VALUEFONTDESCRIPTION, 0, std::string("Mono,9"));
    dictionary.set(WIDGET_SCALE_VALUEFONTCOLOR, 0, colourDictionary(1, 1, 1));
    dictionary.set(WIDGET_SCALE_IMAGE, 0, std::make_pair(std::string("ID_RESSTR_LISTS_IMAGETYPE_PRESET"), 3));

    const auto scale = scaleInfoFromDictionary(dictionary);
    EXPECT_EQ(scale->Position, SCALEPOSITION_BOTH);
    EXPECT_EQ(scale->Width, 14);
    EXPECT_TRUE(scale->ValueVisible);
    EXPECT_EQ(scale->ValueFont, "Mono,9");
    expectColour(scale->ValueColor.get(), 1, 1, 1, 0);
    // ValueColor was given as 1, 1, 1 while the scale's own colour was not, so zeros here also
    // show that the two are not mixed up.
    expectColour(scale->Color.get(), 0, 0, 0, 0);
    EXPECT_TRUE(scale->Image->Enable);
    EXPECT_EQ(scale->Image->ExpansionMode, EXPANSIONMODE_ASPECTFIT);
    EXPECT_EQ(scale->Image->ImageType, IMAGETYPE_PRESET);
    EXPECT_EQ(scale->Image->ImageId, 3);
    // The conversion leaves Type at 0; code that needs another type has to set it on the returned
    // record.
    EXPECT_EQ(scale->Type, 0);
}

// Both label groups filled with different values, so reading the wrong group
// shows.
DictionaryType twoLabelGroups()
{
    // Every property the two groups share gets a different value, for example margin 4 against 6
    // and visible true against false. A new shared property should differ too, or a mix-up would
    // pass unnoticed.
    DictionaryType dictionary;
    dictionary.set(WIDGET_LABEL_VISIBLE, 0, true);
    dictionary.set(WIDGET_LABEL_TEXT, 0, std::string("Volume"));
    dictionary.set(WIDGET_LABEL_FONT, 0, std::string("Sans,10"));
    dictionary.set(WIDGET_LABEL_COLOR, 0, colourDictionary(1, 2, 3));
    dictionary.set(WIDGET_LABEL_POSITION, 0, std::string("ID_RESSTR_LISTS_LABELPOSITION_TOP"));
    dictionary.set(WIDGET_LABEL_MARGIN, 0, 4);
    dictionary.set(WIDGET_LABEL_VALIGNMENT, 0, std::string("ID_RESSTR_LISTS_VALIGNMENT_TOP"));
    dictionary.set(WIDGET_LABEL_HALIGNMENT, 0, std::string("ID_RESSTR_LISTS_HALIGNMENT_LEFT"));
    dictionary.set(WIDGET_VALUELABEL_VISIBLE, 0, false);
    dictionary.set(WIDGET_VALUELABEL_FONT, 0, std::string("Mono,12"));
    dictionary.set(WIDGET_VALUELABEL_COLOR, 0, colourDictionary(7, 8, 9));
    dictionary.set(WIDGET_VALUELABEL_POSITION, 0, std::string("ID_RESSTR_LISTS_LABELPOSITION_RIGHT"));
    dictionary.set(WIDGET_VALUELABEL_MARGIN, 0, 6);
    dictionary.set(WIDGET_VALUELABEL_VALIGNMENT, 0, std::string("ID_RESSTR_LISTS_VALIGNMENT_BOTTOM"));
    dictionary.set(WIDGET_VALUELABEL_HALIGNMENT, 0, std::string("ID_RESSTR_LISTS_HALIGNMENT_RIGHT"));
    return dictionary;
}

TEST(ConvertersRecords, LabelAndValueLabelReadTheirOwnKeys)
{
    const DictionaryType dictionary = twoLabelGroups();

    const auto label = widgetLabelInfoFromDictionary(dictionary);
    EXPECT_TRUE(label->Visible);
    EXPECT_EQ(label->Text, "Volume");
    EXPECT_EQ(label->FontDescription, "Sans,10");
    expectColour(label->TextColor.get(), 1, 2, 3, 0);
    EXPECT_EQ(label->Position, LABELPOSITION_TOP);
    EXPECT_EQ(label->Margin, 4);
    EXPECT_EQ(label->VerticalAlignment, VALIGNMENT_TOP);
    EXPECT_EQ(label->HorizontalAlignment, HALIGNMENT_LEFT);

    const auto value = widgetValueLabelInfoFromDictionary(dictionary);
    EXPECT_FALSE(value->Visible);
    // The dictionary does hold the text "Volume" under the label's key, so an empty string shows
    // that the value label does not borrow it.
    EXPECT_EQ(value->Text, "") << "a value label has no text of its own";
    EXPECT_EQ(value->FontDescription, "Mono,12");
    expectColour(value->TextColor.get(), 7, 8, 9, 0);
    EXPECT_EQ(value->Position, LABELPOSITION_RIGHT);
    EXPECT_EQ(value->Margin, 6);
    EXPECT_EQ(value->VerticalAlignment, VALIGNMENT_BOTTOM);
    EXPECT_EQ(value->HorizontalAlignment, HALIGNMENT_RIGHT);
}

TEST(ConvertersRecords, ButtonTextTakesTheTextGroupDirection)
{
    DictionaryType dictionary;
    dictionary.set(WIDGET_TEXT_FONT, 0, std::string("Sans,20"));
    dictionary.set(WIDGET_TEXT_OFFTEXT, 0, std::string("Off"));
    dictionary.set(WIDGET_TEXT_ONVISIBLE, 0, true);
    dictionary.set(WIDGET_TEXT_ONTEXT, 0, std::string("On"));
    dictionary.set(WIDGET_TEXT_ONCOLOR, 0, colourDictionary(4, 5, 6));
    dictionary.set(WIDGET_TEXT_HALIGNMENT, 0, std::string("ID_RESSTR_LISTS_HALIGNMENT_RIGHT"));
    // The two direction keys get opposite angles. The text must take the one from
    // WIDGET_APPEARANCE_DIRECTION_2, so reading the first key would give the negative angle and
    // fail below.
    dictionary.set(WIDGET_APPEARANCE_DIRECTION, 0, std::string("ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES"));
    dictionary.set(WIDGET_APPEARANCE_DIRECTION_2, 0, std::string("ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES"));

    const auto text = widgetTextInfoFromDictionary(dictionary);
    EXPECT_EQ(text->FontDescription, "Sans,20");
    EXPECT_FALSE(text->OffTextVisible) << "a missing key reads as false";
    EXPECT_EQ(text->OffText, "Off");
    EXPECT_TRUE(text->OnTextVisible);
    EXPECT_EQ(text->OnText, "On");
    expectColour(text->OnTextColor.get(), 4, 5, 6, 0);
    EXPECT_EQ(text->HorizontalAlignment, HALIGNMENT_RIGHT);
    EXPECT_EQ(text->Direction, DIRECTION_POSITIVENINETYDEGREES);
}

// ---------------------------------------------------------------- parameters

// Knows a fixed model per device and which models address by address.
class TestAddressPolicy : public IParameterAddressPolicy
{
public:
    std::string deviceModelName(std::uint32_t deviceId) const override
    {
        // Uses find so that asking for an unknown device neither adds an entry nor fails in this
        // const method; such a device has an empty model name, which is not a system type.
        const auto found = models.find(deviceId);
        return found == models.end() ? std::string() : found->second;
    }
    bool isSystemWidgetType(const std::string& modelName) const override { return modelName == "SYS-1"; }

    std::map<std::uint32_t, std::string> models;
};

class ConvertersParameters : public ::testing::Test
{
protected:
    // Larger than 2147483647, the top of a signed 32-bit int, so a conversion that passes through
    // int without care would change the id and the policy would not find its model.
    static constexpr std::uint32_t systemDevice = 3232235530u;
    static constexpr std::uint32_t plainDevice = 7u;

    // The models differ on purpose: TestAddressPolicy accepts "SYS-1" as addressed by address and
    // rejects "DSP-2", so each test picks the behaviour by choosing a device.
    void SetUp() override
    {
        auto policy = std::make_shared<TestAddressPolicy>();
        policy->models = {{systemDevice, "SYS-1"}, {plainDevice, "DSP-2"}};
        ConverterServices::installParameterAddressPolicy(policy);
    }
    // The installed policy outlives the fixture unless it is replaced, and the ConvertersServices
    // tests expect none.
    void TearDown() override { ConverterServices::installParameterAddressPolicy(nullptr); }

    // Fills all four keys at the same index, which is what ties them together as one slot. Slot 3,
    // for example, gets "param3", "addr3" and "label3", so a value read from the wrong slot is
    // recognisable.
    static void setParameter(DictionaryType& dictionary, unsigned slot, std::uint32_t device)
    {
        const std::string number = std::to_string(slot);
        // The id goes through the converter instead of being stored directly, because the reading
        // side expects the form that deviceIdToPropertyValue produces.
        dictionary.set(WIDGET_CONTROL_DEVICEID, slot, deviceIdToPropertyValue(device));
        dictionary.set(WIDGET_CONTROL_PARAMETERID, slot, "param" + number);
        dictionary.set(WIDGET_CONTROL_PARAMETERADDRESS, slot, "addr" + number);
        dictionary.set(WIDGET_CONTROL_COMPONENTLABEL, slot, "label" + number);
    }
};

TEST_F(ConvertersParameters, NoAddressKeyLeavesEverySlotUnassigned)
{
    // Device and parameter id are present for slot 0, yet without any address entry the slot stays
    // unassigned. The address key therefore decides whether slots are read at all.
    DictionaryType dictionary;
    dictionary.set(WIDGET_CONTROL_DEVICEID, 0, 7);
    dictionary.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("gain"));

    const auto parameters = widgetParamInfoFromDictionary(dictionary);
    for (std::size_t slot = 0; slot < WidgetParamInfo::SlotCount; ++slot) {
        EXPECT_FALSE(parameters->slot(slot).isAssigned()) << slot;
        // An unassigned slot still carries its own index as its number.
        EXPECT_EQ(parameters->slot(slot).ParameterNo, static_cast<std::int32_t>(slot));
    }
}

TEST_F(ConvertersParameters, AtMostSixteenSlotsAreRead)
{
    DictionaryType dictionary;
    // Writes indexes 0 to 19, more than the record has slots for; the surplus must neither fail
    // nor overwrite an earlier slot. The system device is used because addresses would otherwise
    // be dropped.
    for (unsigned slot = 0; slot < 20; ++slot)
        setParameter(dictionary, slot, systemDevice);

    const auto parameters = widgetParamInfoFromDictionary(dictionary);
    for (std::size_t slot = 0; slot < WidgetParamInfo::SlotCount; ++slot) {
        const auto& parameter = parameters->slot(slot);
        const std::string number = std::to_string(slot);
        EXPECT_EQ(parameter.ParameterNo, static_cast<std::int32_t>(slot));
        EXPECT_EQ(parameter.ParameterId, "param" + number);
        EXPECT_EQ(parameter.Address, "addr" + number);
        EXPECT_EQ(parameter.ComponentLabel, "label" + number);
    }
}

TEST_F(ConvertersParameters, AddressIsKeptOnlyForModelsAddressedByAddress)
{
    // Both slots are written with an address, and the policy's answer for the device's model is
    // the only reason for the different outcomes. For the plain device just the address is
    // dropped; the id and parameter stay.
    DictionaryType dictionary;
    setParameter(dictionary, 0, plainDevice);
    setParameter(dictionary, 1, systemDevice);

    const auto parameters = widgetParamInfoFromDictionary(dictionary);
    EXPECT_EQ(parameters->slot(0).DeviceId, plainDevice);
    EXPECT_EQ(parameters->slot(0).ParameterId, "param0");
    EXPECT_EQ(parameters->slot(0).Address, "");
    EXPECT_EQ(parameters->slot(1).Address, "addr1");
}

TEST_F(ConvertersParameters, DeviceIdAboveIntMaxRoundTrips)
{
    DictionaryType dictionary;
    setParameter(dictionary, 0, systemDevice);
    // Checks the property value on its own first, so a failure here points to the id conversion
    // and not to the slot reading below.
    EXPECT_EQ(deviceIdFromPropertyValue(dictionary.get(WIDGET_CONTROL_DEVICEID)), systemDevice);

    const auto parameters = widgetParamInfoFromDictionary(dictionary);
    EXPECT_EQ(parameters->slot(0).DeviceId, systemDevice);
    EXPECT_EQ(parameters->slot(0).Address, "addr0") << "the policy saw the full device id";
}

TEST_F(ConvertersParameters, MissingKeysAndSlotsReadAsEmpty)
{
    DictionaryType dictionary;
    // The only address sits at index 2, which is enough for slots 0 to 2 to be read. Slot 0
    // therefore gets its parameter id although it has no address of its own.
    dictionary.set(WIDGET_CONTROL_PARAMETERADDRESS, 2, std::string("addr2"));
    dictionary.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("param0"));

    const auto parameters = widgetParamInfoFromDictionary(dictionary);
    EXPECT_EQ(parameters->slot(0).ParameterId, "param0");
    // The parameter id list ends at index 0, so reading index 2 must give an empty string and not
    // fail or repeat "param0".
    EXPECT_EQ(parameters->slot(2).ParameterId, "") << "a slot beyond the key's list";
    EXPECT_EQ(parameters->slot(2).DeviceId, 0u) << "a missing key";
    EXPECT_EQ(parameters->slot(2).ComponentLabel, "");
}

TEST(ConvertersServices, WithoutAnInstalledPolicyAddressesAreDropped)
{
    // Installs null itself instead of relying on a fixture, so the result does not depend on which
    // tests ran before.
    ConverterServices::installParameterAddressPolicy(nullptr);
    DictionaryType dictionary;
    dictionary.set(WIDGET_CONTROL_DEVICEID, 0, 1);
    dictionary.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("gain"));
    dictionary.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("0x10"));

    const auto parameters = widgetParamInfoFromDictionary(dictionary);
    EXPECT_EQ(parameters->slot(0).ParameterId, "gain");
    // Only the address is lost; the slot is still read, as its parameter id shows.
    EXPECT_EQ(parameters->slot(0).Address, "");
    // With null installed the service still hands out a usable policy object, a built-in fallback,
    // so callers can use the result without a null check.
    const auto policy = ConverterServices::parameterAddressPolicy();
    EXPECT_TRUE(policy->isSystemWidgetType("QJW7-D"));
    EXPECT_TRUE(policy->isSystemWidgetType("ZGN7"));
    EXPECT_FALSE(policy->isSystemWidgetType(""));
}

TEST(ConvertersServices, WithoutAnInstalledConverterNoWidgetsTravel)
{
    // Set explicitly for the same reason of test order; the page fixture installs its own
    // converter.
    ConverterServices::installWidgetPropertiesConverter(nullptr);
    WidgetsInfo widgets;
    auto widget = std::make_unique<WidgetInfo>();
    widget->WidgetType = WIDGETTYPE_SLIDER;
    widgets.append(std::move(widget));

    // One valid widget goes in and no dictionary comes out: without a converter the widget is left
    // out and nothing is thrown.
    EXPECT_TRUE(widgetsToDictionaryList(CONTROLLERTYPE_SIMPLE, &widgets).empty());
    // Two empty dictionaries are offered. The count of 1 below shows that nothing was added and
    // that the widget already in the list was kept.
    widgetsFromDictionaryList(DictionaryTypeList(2), &widgets);
    EXPECT_EQ(widgets.count(), 1u);
}

// --------------------------------------------------------------------- pages

// Turns a widget into its name and type id, and back. A widget named "empty"
// gives an empty dictionary; a dictionary without a name gives no widget.
class TestWidgetConverter : public IWidgetPropertiesConverter
{
public:
    DictionaryType widgetInfoToProperties(const WidgetInfo& widget, int controllerType,
                                          const std::string& typeId) const override
    {
        // Recorded before the name is examined, so calls also counts widgets that end up as an
        // empty dictionary.
        calls.push_back({controllerType, typeId});
        DictionaryType properties;
        if (widget.Name == "empty")
            return properties;
        properties.set(WIDGET_GENERAL_NAME, 0, widget.Name);
        properties.set(WIDGET_GENERAL_TYPE, 0, typeId);
        return properties;
    }

    std::unique_ptr<WidgetInfo> propertiesToWidgetInfo(const DictionaryType& properties) const override
    {
        const std::string name = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_NAME));
        // The null result is how this converter says that a dictionary describes no widget; the
        // list conversion has to skip it and not append it.
        if (name.empty())
            return nullptr;
        auto widget = std::make_unique<WidgetInfo>();
        widget->Name = name;
        const std::string typeId = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE));
        // Finds the number by comparing each type's id, since the test needs no reverse table. If
        // no id matches, the widget keeps the type it was constructed with.
        for (int number = 0; number < WIDGETTYPE_COUNT; ++number) {
            if (widgetTypeToString(number) == typeId)
                widget->WidgetType = number;
        }
        return widget;
    }

    // Mutable because the interface's methods are const, yet the call has to be recorded.
    mutable std::vector<std::pair<int, std::string>> calls;
};

class ConvertersPages : public ::testing::Test
{
protected:
    // Hands over a shared pointer while the fixture keeps its own, so a test can inspect calls
    // after the conversion.
    void SetUp() override { ConverterServices::installWidgetPropertiesConverter(converter); }
    void TearDown() override { ConverterServices::installWidgetPropertiesConverter(nullptr); }

    // Takes the type as a plain int so that tests can pass numbers that are not valid types. The
    // list takes over ownership of the widget.
    static void addWidget(WidgetsInfo& widgets, const std::string& name, int type)
    {
        auto widget = std::make_unique<WidgetInfo>();
        widget->Name = name;
        widget->WidgetType = type;
        widgets.append(std::move(widget));
    }

    static std::vector<std::string> namesOf(const WidgetsInfo& widgets)
    {
        std::vector<std::string> names;
        for (const auto& widget : widgets.widgets)
            names.push_back(widget->Name);
        return names;
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // calls list.
    std::shared_ptr<TestWidgetConverter> converter = std::make_shared<TestWidgetConverter>();
};

TEST_F(ConvertersPages, PageRoundTrip)
{
    // Values are chosen to be told apart after the trip: the two colours differ in every
    // component, and width differs from height.
    PageInfo page;
    page.PageId = 7;
    page.Title = "Lobby";
    page.PowerUserCodeEnable = true;
    page.Global->Width = 800;
    page.Global->Height = 480;
    page.Global->Comment = "front desk";
    page.Global->DisplaySize = "7.0";
    page.Global->Background->Color.reset(std::make_unique<ColorInfo>(10, 20, 30, 40));
    page.Global->Background->Image->ImageType = IMAGETYPE_PRESET;
    page.Global->Background->Image->ImageId = 5;
    page.Global->Background->Image->ExpansionMode = EXPANSIONMODE_FULL;
    page.Global->Grid->CellWidth = 8;
    page.Global->Grid->Snap = false;
    page.Global->Grid->Color.reset(std::make_unique<ColorInfo>(1, 2, 3, 4));
    addWidget(*page.Widgets, "Volume", WIDGETTYPE_SLIDER);
    // TestWidgetConverter returns an empty dictionary for this name. It stands between two
    // ordinary widgets to show that leaving it out does not disturb its neighbours.
    addWidget(*page.Widgets, "empty", WIDGETTYPE_SHAPE);
    addWidget(*page.Widgets, "Power", WIDGETTYPE_ONOFFBUTTON);

    const DictionaryType dictionary = pageInfoToDictionary(CONTROLLERTYPE_TILE, &page);
    // The original page is passed in as well, but the copy must not take everything from it: its
    // display size "7.0" does not reappear below.
    const auto copy = pageInfoFromDictionary(dictionary, page);

    EXPECT_EQ(copy->PageId, 7);
    EXPECT_EQ(copy->Title, "Lobby");
    EXPECT_TRUE(copy->PowerUserCodeEnable);
    EXPECT_EQ(copy->Global->Width, 800);
    EXPECT_EQ(copy->Global->Height, 480);
    EXPECT_EQ(copy->Global->Comment, "front desk");
    // Compared with a newly built PageGlobal instead of a literal, so the test still holds if the
    // default changes.
    EXPECT_EQ(copy->Global->DisplaySize, PageGlobal().DisplaySize) << "display size does not travel";
    expectColour(copy->Global->Background->Color.get(), 10, 20, 30, 40);
    const ImageInfoRef& image = *copy->Global->Background->Image;
    // The test never sets Enable on the image; it comes back true, in line with how image
    // references are read from a dictionary.
    EXPECT_TRUE(image.Enable);
    EXPECT_EQ(image.ImageType, IMAGETYPE_PRESET);
    EXPECT_EQ(image.ImageId, 5);
    EXPECT_EQ(image.ExpansionMode, EXPANSIONMODE_FULL);
    EXPECT_EQ(copy->Global->Grid->CellWidth, 8);
    EXPECT_FALSE(copy->Global->Grid->Snap);
    expectColour(copy->Global->Grid->Color.get(), 1, 2, 3, 4);

    // The order is kept and the gap closed, so "Power" moves from index 2 to index 1.
    EXPECT_EQ(namesOf(*copy->Widgets), (std::vector<std::string>{"Volume", "Power"}));
    EXPECT_EQ(copy->Widgets->getWidgetInfo(0)->WidgetType, WIDGETTYPE_SLIDER);
    EXPECT_EQ(copy->Widgets->getWidgetInfo(1)->WidgetType, WIDGETTYPE_ONOFFBUTTON);
    // Three calls for two surviving widgets: the converter was also asked about "empty". The
    // assertion is fatal because the next line indexes the list.
    ASSERT_EQ(converter->calls.size(), 3u);
    // The int cast makes the pair's type match the elements of calls. The id passed along is the
    // one widgetTypeToString gives, so the converter need not look it up.
    EXPECT_EQ(converter->calls[0], std::make_pair(int(CONTROLLERTYPE_TILE), widgetTypeToString(WIDGETTYPE_SLIDER)));
}

TEST_F(ConvertersPages, WidgetOfUnknownTypeIsSkipped)
{
    WidgetsInfo widgets;
    // One number just past the last type and one below zero, placed before a valid widget, so that
    // stopping at the first bad one would lose "Logo".
    addWidget(widgets, "Broken", WIDGETTYPE_COUNT);
    addWidget(widgets, "Unset", -1);
    addWidget(widgets, "Logo", WIDGETTYPE_IMAGE);

    DictionaryTypeList dictionaries;
    // widgetTypeToString throws for such numbers, so the list conversion must avoid or absorb
    // that. The variable is declared outside the macro so its value can be checked afterwards.
    ASSERT_NO_THROW(dictionaries = widgetsToDictionaryList(CONTROLLERTYPE_SIMPLE, &widgets));
    ASSERT_EQ(dictionaries.size(), 1u);
    EXPECT_EQ(anyCastStringOrEmpty(dictionaries[0].get(WIDGET_GENERAL_NAME)), "Logo");
    EXPECT_EQ(converter->calls.size(), 1u) << "the converter never sees a widget of unknown type";
}

TEST_F(ConvertersPages, DictionariesThatMakeNoWidgetAreSkippedAndOthersAppended)
{
    WidgetsInfo widgets;
    addWidget(widgets, "Existing", WIDGETTYPE_DIAL);
    // The middle dictionary stays empty and therefore makes no widget. "B" must still arrive after
    // it, and "Existing" must stay in front, since the list is added to and not replaced.
    DictionaryTypeList dictionaries(3);
    dictionaries[0].set(WIDGET_GENERAL_NAME, 0, std::string("A"));
    dictionaries[2].set(WIDGET_GENERAL_NAME, 0, std::string("B"));

    widgetsFromDictionaryList(dictionaries, &widgets);
    EXPECT_EQ(namesOf(widgets), (std::vector<std::string>{"Existing", "A", "B"}));
}

TEST_F(ConvertersPages, NullRecordsConvertToNothing)
{
    const DictionaryType dictionary = pageInfoToDictionary(CONTROLLERTYPE_SIMPLE, nullptr);
    // The callback sets the flag for any key it is given, so the flag stays false only if the
    // dictionary made from a null page holds nothing.
    bool anyKey = false;
    dictionary.forEachFirstValue([&anyKey](DictionaryType::Key, const boost::any&) { anyKey = true; });
    EXPECT_FALSE(anyKey);
    EXPECT_TRUE(widgetsToDictionaryList(CONTROLLERTYPE_SIMPLE, nullptr).empty());
    // The list holds one dictionary, so the null target is met with actual input and not merely
    // with an empty list.
    EXPECT_NO_THROW(widgetsFromDictionaryList(DictionaryTypeList(1), nullptr));
    // Calls are recorded only when a widget is turned into properties, so this covers the null
    // page and the null widget list above.
    EXPECT_TRUE(converter->calls.empty());
}

} // namespace

/*
 * Tests how widget records and the smaller records inside them are read from XML, written, cloned
 * and reset. Records are built in code or read from short texts, then checked by field or against
 * the exact written text, where the order of attributes and elements counts. Constructing a widget
 * by type creates the optional records of that type, while reading one creates the label records
 * that the text contains.
 */
#include "Model/BadCast.h"
#include "Model/BorderInfo.h"
#include "Model/Enumerations.h"
#include "Model/ImageInfoRef.h"
#include "Model/ScaleInfo.h"
#include "Model/WidgetInfo.h"
#include "Model/WidgetTextInfo.h"
#include "Model/XmlText.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string& declaration = xmlDeclaration;

TEST(CommonRecords, ColourAttributes)
{
    const ColorInfo colour = readRecord<ColorInfo>(R"(<Color Red="10" Green="20" Blue="30"/>)");
    EXPECT_EQ(colour.Red, 10);
    EXPECT_EQ(colour.Green, 20);
    EXPECT_EQ(colour.Blue, 30);
    EXPECT_EQ(colour.Alpha, 255);
    EXPECT_EQ(writeRecord(colour, "Color"), declaration + R"(<Color Red="10" Green="20" Blue="30" Alpha="255"/>)");

    // An attribute that is present but empty is an error, unlike a missing one: leaving out Alpha
    // above gave the default 255. White space before the number is refused as well.
    EXPECT_THROW(readRecord<ColorInfo>(R"(<Color Alpha=""/>)"), BadCast);
    EXPECT_THROW(readRecord<ColorInfo>(R"(<Color Red=" 5"/>)"), BadCast);
}

TEST(CommonRecords, WriteOrdersInterleaveAttributesAndElements)
{
    BorderInfo border;
    border.Size = 2;
    border.Type = 4;
    EXPECT_EQ(writeRecord(border, "Border"),
              declaration + R"(<Border Size="2" Enable="false"><Type>ID_RESSTR_LISTS_BORDERSTYLE_SOLID</Type>)"
                            R"(<Color Red="0" Green="0" Blue="0" Alpha="255"/></Border>)");

    ImageInfoRef image;
    EXPECT_EQ(writeRecord(image, "Image"),
              declaration + R"(<Image Enable="false" ImageId="-1"><ImageType>ID_RESSTR_LISTS_IMAGETYPE_SETTINGS</ImageType>)"
                            R"(<ExpansionMode>ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT</ExpansionMode></Image>)");

    const ScaleInfo scale = readRecord<ScaleInfo>(writeRecord(ScaleInfo(), "Scale"));
    EXPECT_EQ(scale.getType(), "") << "scale type 0 is named by the empty text";
    EXPECT_EQ(scale.getPosition(), "ID_RESSTR_LISTS_SCALEPOSITION_RIGHT");
}

TEST(CommonRecords, ReadingAChildReplacesItWithFreshDefaults)
{
    // The first OnTextColor sets Red to 7 and the second sets only Green. If the second were read
    // into the same object, Red would still be 7, so the 0 expected below shows that the colour
    // was replaced.
    const WidgetTextInfo text = readRecord<WidgetTextInfo>(
        R"(<Text OnTextVisible="True"><OnTextColor Red="7"/><OnTextColor Green="9"/>)"
        R"(<Direction>ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES</Direction><OnText> padded </OnText></Text>)");
    EXPECT_FALSE(text.OnTextVisible) << "only the exact word true is true";
    EXPECT_EQ(text.OnTextColor->Red, 0) << "the last repeated element wins, read over fresh defaults";
    EXPECT_EQ(text.OnTextColor->Green, 9);
    EXPECT_EQ(text.getDirection(), "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES");
    EXPECT_EQ(text.OnText, " padded ");
}

TEST(CommonRecords, ClonesAreDeepAndNormaliseEnumerations)
{
    WidgetLabelInfo label;
    label.Position = 9; // not a LABELPOSITION value
    label.HorizontalAlignment = 2;
    label.TextColor->Red = 12;
    // The unlisted 9 comes out of the clone as 1, while the alignment 2 is carried over unchanged,
    // so a clone is not always equal to its source field for field.
    auto copy = label.clone();
    EXPECT_EQ(copy->Position, 1) << "an unlisted value becomes the write fallback's value";
    EXPECT_EQ(copy->HorizontalAlignment, 2);
    copy->TextColor->Red = 99;
    EXPECT_EQ(label.TextColor->Red, 12);

    BorderInfo border;
    border.Color.reset();
    EXPECT_TRUE(border.clone()->Color) << "a missing colour is recreated in the copy";
}

TEST(CommonRecords, SettingsImageDetach)
{
    // A reset needs three things at once: the image has the settings type, its id equals the one
    // being detached, and that id is not -1. Each of the last three rows breaks one of them.
    const struct
    {
        int type;
        int id;
        int detach;
        bool reset;
    } cases[] = {
        {IMAGETYPE_SETTINGS, 7, 7, true},
        {IMAGETYPE_SETTINGS, 7, 8, false},
        {IMAGETYPE_PRESET, 7, 7, false},
        {IMAGETYPE_SETTINGS, -1, -1, false},
    };
    for (const auto& c : cases) {
        ImageInfoRef image;
        image.Enable = true;
        image.ImageType = c.type;
        image.ImageId = c.id;
        image.ExpansionMode = EXPANSIONMODE_FULL;
        image.initializeBySettingsImageId(c.detach);
        EXPECT_EQ(image.ImageId, c.reset ? -1 : c.id);
        // In the row with id -1 the id check holds with or without a reset, so it is the expansion
        // mode staying at full that shows nothing was reset.
        EXPECT_EQ(image.ExpansionMode, c.reset ? EXPANSIONMODE_ASPECTFIT : EXPANSIONMODE_FULL);
        EXPECT_TRUE(image.Enable);
    }
}

TEST(ParameterTable, SlotZeroIsWrittenDirectlyAndAssignedSlotsAsChildren)
{
    WidgetParamInfo table;
    for (std::size_t i = 0; i < WidgetParamInfo::SlotCount; ++i) {
        EXPECT_EQ(table.slot(i).ParameterNo, static_cast<int>(i));
        EXPECT_FALSE(table.slot(i).isAssigned());
    }
    // A component label alone does not make a slot assigned, so slot 3 gets no child in the text
    // below and its label is not saved.
    table.slot(3).ComponentLabel = "label only";
    EXPECT_FALSE(table.slot(3).isAssigned());
    table.slot(5).DeviceId = 3232235530u; // 192.168.0.10
    table.slot(5).ParameterId = "Fader";

    const std::string xml = writeRecord(table, "Parameter");
    // Slot 0 is written directly under Parameter even though nothing was assigned to it. Slot 5 is
    // the one assigned slot, so it alone gets a Parameters child.
    EXPECT_EQ(xml, declaration + "<Parameter><ParameterNo>0</ParameterNo><DeviceId>0</DeviceId><ParameterId/>"
                                 "<Address/><ComponentLabel/><Parameters><ParameterNo>5</ParameterNo>"
                                 "<DeviceId>3232235530</DeviceId><ParameterId>Fader</ParameterId><Address/>"
                                 "<ComponentLabel/></Parameters></Parameter>");

    const WidgetParamInfo read = readRecord<WidgetParamInfo>(xml);
    EXPECT_EQ(read.slot(5).DeviceId, 3232235530u);
    EXPECT_EQ(read.getParameterId(5), "Fader");
    EXPECT_FALSE(read.slot(0).isAssigned());
}

TEST(ParameterTable, DirectFieldsFillSlotZeroAndBadSlotsAreDropped)
{
    const WidgetParamInfo table = readRecord<WidgetParamInfo>(
        "<Parameter><ParameterNo>0</ParameterNo><DeviceId>3</DeviceId>"
        "<Parameters><ParameterNo>16</ParameterNo><DeviceId>9</DeviceId></Parameters>"
        "<Parameters><ParameterNo>-1</ParameterNo><DeviceId>9</DeviceId></Parameters></Parameter>");
    EXPECT_EQ(table.slot(0).DeviceId, 3u);
    // Slot 0 is left out because it holds device 3 from the direct fields. The check above and
    // this loop together show that neither entry for device 9 landed in another slot.
    for (std::size_t i = 1; i < WidgetParamInfo::SlotCount; ++i)
        EXPECT_FALSE(table.slot(i).isAssigned()) << i;
}

// Fields written directly under "Parameter" are slot 0 whatever number they
// name: opening and saving again changes nothing, and no other slot gains an
// assignment.
TEST(ParameterTable, DirectFieldsStaySlotZeroWhateverNumberTheyName)
{
    const std::string odd = "<Parameter><ParameterNo>5</ParameterNo><DeviceId>2</DeviceId></Parameter>";
    const WidgetParamInfo table = readRecord<WidgetParamInfo>(odd);
    EXPECT_EQ(table.slot(0).ParameterNo, 0);
    EXPECT_EQ(table.slot(0).DeviceId, 2u);
    for (std::size_t i = 1; i < WidgetParamInfo::SlotCount; ++i)
        EXPECT_FALSE(table.slot(i).isAssigned()) << i;
    const std::string saved = writeRecord(table, "Parameter");
    // The saved text is compared with its own rewriting, not with the input, because the first
    // save already differs: slot 0 keeps its own number 0, so the 5 is gone.
    EXPECT_EQ(rewriteRecord<WidgetParamInfo>(saved, "Parameter"), saved);
}

TEST(ParameterTable, ClearingADeviceResetsOnlyItsSlots)
{
    WidgetInfo widget(WIDGETTYPE_ONOFFBUTTON);
    widget.Parameter->slot(1).DeviceId = 4;
    // The number is set away from the slot's index on purpose. Getting 1 back afterwards shows
    // that clearing restores the slot's own number and does not leave 9 or fall back to 0.
    widget.Parameter->slot(1).ParameterNo = 9;
    widget.Parameter->slot(1).Address = "a";
    widget.Parameter->slot(2).DeviceId = 5;
    widget.clearParametersOfDevice(4);
    EXPECT_FALSE(widget.Parameter->slot(1).isAssigned());
    EXPECT_EQ(widget.Parameter->slot(1).ParameterNo, 1);
    EXPECT_EQ(widget.Parameter->slot(2).DeviceId, 5u);
}

TEST(WidgetInfo, TypedConstructionCreatesTheRecordsOfTheType)
{
    // The flags say which optional records a newly constructed widget of the type owns. Type 30
    // stands for a number with no records: construction still succeeds and keeps the number.
    const struct
    {
        int type;
        bool parameter;
        bool label;
        bool valueLabel;
    } cases[] = {
        {WIDGETTYPE_SLIDER, true, true, true},     {WIDGETTYPE_DIAL, true, true, true},
        {WIDGETTYPE_TRANSPORT, true, false, false}, {WIDGETTYPE_PAGECONTROLBUTTON, false, true, false},
        {WIDGETTYPE_SHAPE, false, false, false},   {WIDGETTYPE_SYSTEMMONITOR, false, true, false},
        {30, false, false, false},
    };
    for (const auto& c : cases) {
        const WidgetInfo widget(c.type);
        EXPECT_EQ(widget.WidgetType, c.type);
        EXPECT_EQ(static_cast<bool>(widget.Parameter), c.parameter) << c.type;
        EXPECT_EQ(static_cast<bool>(widget.Label), c.label) << c.type;
        EXPECT_EQ(static_cast<bool>(widget.ValueLabel), c.valueLabel) << c.type;
        const auto copy = widget.clone();
        EXPECT_EQ(static_cast<bool>(copy->Label), c.label) << c.type;
        EXPECT_EQ(static_cast<bool>(copy->ValueLabel), c.valueLabel) << c.type;
    }
}

TEST(WidgetInfo, SettingNoDesignEmptiesThePlaceOfTheWidgetsType)
{
    WidgetInfo widget(WIDGETTYPE_SLIDER);
    // A new slider starts with a design, so the null found after the call comes from setDesign and
    // not from construction.
    ASSERT_NE(widget.design(), nullptr);
    widget.setDesign(nullptr);
    EXPECT_EQ(widget.design(), nullptr);
    EXPECT_EQ(writeRecord(widget, "Widget").find("<Design"), std::string::npos) << "nothing left to save";
}

TEST(WidgetInfo, RoundTripKeepsFieldsAndAbsentRecords)
{
    // Constructing a slider by type would create a label, a value label and a parameter table.
    // This text has only a value label, so reading must leave Label null and writing must not add
    // one.
    const std::string xml =
        R"(<Widget WidgetType="4" Height="40" Width="200" Top="-3" Left="5" ZOrder="2" Visible="true" )"
        R"(LockAspectRatio="false"><Name>Fader 1</Name><Group>Inputs</Group>)"
        R"(<ValueLabel Visible="false" Margin="3"><Text>dB</Text></ValueLabel></Widget>)";
    const WidgetInfo widget = readRecord<WidgetInfo>(xml);
    EXPECT_EQ(widget.Name, "Fader 1");
    EXPECT_EQ(widget.Top, -3);
    EXPECT_TRUE(widget.Visible);
    EXPECT_FALSE(widget.Label) << "no Label element, no label";
    ASSERT_TRUE(widget.ValueLabel);
    EXPECT_EQ(widget.ValueLabel->Margin, 3);

    const std::string written = writeRecord(widget, "Widget");
    EXPECT_EQ(written.find("<Label"), std::string::npos);
    // The stable form is the first written text, not the input: the value label's missing
    // children, such as the font, colour and alignments, are written out with their defaults.
    EXPECT_EQ(writeRecord(readRecord<WidgetInfo>(written), "Widget"), written);
    EXPECT_EQ(written, declaration + R"(<Widget WidgetType="4" Height="40" Width="200" Top="-3" Left="5" ZOrder="2" )"
                                     R"(Visible="true" LockAspectRatio="false"><Name>Fader 1</Name><Group>Inputs</Group>)"
                                     R"(<ValueLabel Visible="false" Margin="3"><Text>dB</Text><FontDescription/>)"
                                     R"(<TextColor Red="0" Green="0" Blue="0" Alpha="255"/>)"
                                     R"(<Position>ID_RESSTR_LISTS_LABELPOSITION_BOTTOM</Position>)"
                                     R"(<VerticalAlignment>ID_RESSTR_LISTS_VALIGNMENT_CENTER</VerticalAlignment>)"
                                     R"(<HorizontalAlignment>ID_RESSTR_LISTS_HALIGNMENT_CENTER</HorizontalAlignment>)"
                                     R"(</ValueLabel></Widget>)");
}

TEST(WidgetInfo, UnknownTypeKeepsReadingTheRest)
{
    // The design comes first and holds a value that is no number. With type 30 no design is
    // created and nothing is thrown, and the name and label after it are still read.
    const WidgetInfo widget = readRecord<WidgetInfo>(
        R"(<Widget WidgetType="30"><Design CornerRadius="x"/><Name>odd</Name><Label/></Widget>)");
    EXPECT_EQ(widget.WidgetType, 30);
    EXPECT_EQ(widget.design(), nullptr);
    EXPECT_EQ(widget.Name, "odd");
    EXPECT_TRUE(widget.Label);
    EXPECT_FALSE(widget.clone()->Label) << "a clone of an unknown type carries no records";
}

} // namespace

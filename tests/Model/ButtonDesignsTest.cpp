/*
 * Checks the design records of button widgets: their defaults, their XML form, cloning, and the
 * edits that a widget passes on to its design. Most tests build a design or read one from a short
 * XML text, then compare fields or the exact text written back. The round-trip test is driven by a
 * table that pairs, for each button type, a function that fills the design with one that checks it
 * after reading. The fields common to all buttons are filled and checked by separate helpers, so
 * the table holds only what is particular to a type.
 */
#include "Model/BadCast.h"
#include "Model/Designs/AlbumArtWidgetInfo.h"
#include "Model/Designs/ContactListButtonWidgetInfo.h"
#include "Model/Designs/DesignCatalogue.h"
#include "Model/Designs/DialerButtonWidgetInfo.h"
#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Designs/DirectSetButtonWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/RecentListButtonWidgetInfo.h"
#include "Model/Designs/SourceAndPGMButtonWidgetInfo.h"
#include "Model/Designs/TrackListButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/WidgetDesignFactory.h"
#include "Model/WidgetInfo.h"
#include "Model/XmlText.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A reference, so no copy is made during static initialisation; the string is read when a test
// builds its expected text.
const std::string& declaration = xmlDeclaration;

// The widget types whose record is a button's, as the design records of all
// families make them.
std::vector<int> buttonTypes()
{
    std::vector<int> types;
    for (int type = 0; type < WIDGETTYPE_COUNT; ++type) {
        // The cast gives null for a record of another family and for a null pointer alike, so both
        // are passed over. The created design lives only to the end of this condition.
        if (dynamic_cast<BaseButtonWidgetInfo*>(WidgetDesignFactory::create(type).get()))
            types.push_back(type);
    }
    return types;
}

// The widget must have a design. A design that is not a button's makes the reference cast throw
// std::bad_cast rather than give null.
BaseButtonWidgetInfo& buttonOf(const WidgetInfo& widget)
{
    return dynamic_cast<BaseButtonWidgetInfo&>(*widget.design());
}

// Reads a design over an existing one, as a repeated or partial element does.
void readInto(BaseXML& design, const std::string& xml)
{
    // front() is the first top-level node, whatever its name, so the text must begin with the
    // design element.
    design.read(readXmlText(xml).front().second);
}

// The names of the child elements of a written record, in order.
template <class R>
std::vector<std::string> elementNames(const R& record)
{
    // write fills the element it is given and adds no element around it, so the children here are
    // the record's own. Attributes sit under one special key, which is skipped below.
    BaseXML::Tree element;
    record.write(element);
    std::vector<std::string> names;
    for (const auto& child : element) {
        if (child.first != BaseXML::attributeKey)
            names.push_back(child.first);
    }
    return names;
}

// The values are chosen to differ from the defaults, so a field lost on the way is noticed. The
// child records must be present, since they are written through without a test.
void fillBase(BaseButtonWidgetInfo& design)
{
    design.ShapeType = SHAPE_POLYGON;
    // The outer spaces are deliberate: they must come back unchanged, which shows that the text is
    // not trimmed.
    design.ShapePolygonPoints = " 0,0 40,0 20,30 ";
    design.Border->Size = 3;
    design.Border->Enable = true;
    design.CornerRadius = -4;
    design.Gradation = GRADIENT_STYLE_LINEARBOTTOMTOTOP;
    design.On->Color->Red = 11;
    design.On->Image->ImageId = 7;
    design.Off->Color->Green = 22;
    design.Off->Image->Enable = true;
    design.Text->OnText = "Go";
    design.Text->OffText = "Stop";
    design.Effect = EFFECT_SHADOW_TOP;
}

// Shape and effect are compared by their written names, the other enumerations and numbers by
// value. This shows that the names read from XML were turned back into the right constants.
void checkBase(const BaseButtonWidgetInfo& design)
{
    EXPECT_EQ(design.getShapeType(), "ID_RESSTR_LISTS_SHAPE_POLYGON");
    EXPECT_EQ(design.ShapePolygonPoints, " 0,0 40,0 20,30 ");
    EXPECT_EQ(design.Border->Size, 3);
    EXPECT_EQ(design.CornerRadius, -4);
    EXPECT_EQ(design.Gradation, GRADIENT_STYLE_LINEARBOTTOMTOTOP);
    EXPECT_EQ(design.On->Image->ImageId, 7);
    EXPECT_EQ(design.Off->Color->Green, 22);
    EXPECT_EQ(design.Text->OffText, "Stop");
    EXPECT_EQ(design.getEffect(), "ID_RESSTR_LISTS_EFFECT_SHADOW_TOP");
}

// Sets the two fields that most button types share but that are not in the base record, which is
// why the concrete type D is needed. For types with nothing else to test, it serves as the whole
// fill function.
template <class D>
void fillConfirmation(WidgetInfo& widget)
{
    auto* design = widget.design<D>();
    design->Confirmation = true;
    design->ConfirmationText = "Really?";
}

template <class D>
void checkConfirmation(const WidgetInfo& widget)
{
    const auto* design = widget.design<D>();
    // ASSERT_NE returns from this helper only, which is possible because it returns void; the
    // calling test goes on.
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(design->Confirmation);
    EXPECT_EQ(design->ConfirmationText, "Really?");
}

// One row of the round-trip test: fill runs on a new widget before it is written, check on the
// widget read back from that text.
struct RoundTripCase
{
    int type;
    std::function<void(WidgetInfo&)> fill;
    std::function<void(const WidgetInfo&)> check;
};

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::vector<RoundTripCase>& roundTripCases()
{
    static const std::vector<RoundTripCase> cases = {
        {WIDGETTYPE_ONOFFBUTTON,
         [](WidgetInfo& w) {
             fillConfirmation<OnOffButtonWidgetInfo>(w);
             auto* d = w.design<OnOffButtonWidgetInfo>();
             // A new on/off button is read-only, so only false shows that the flag was read.
             d->ReadOnly = false;
             d->OnValue[0] = "1";
             // Slot 15 is the last of sixteen. It comes back in place only if the empty slots
             // before it are written too.
             d->OnValue[15] = "on";
             d->OffValue[3] = "-0.5";
             d->SwitchingMode = SWITCHINGMODE_MOMENTARY;
         },
         [](const WidgetInfo& w) {
             checkConfirmation<OnOffButtonWidgetInfo>(w);
             const auto* d = w.design<OnOffButtonWidgetInfo>();
             EXPECT_FALSE(d->ReadOnly);
             EXPECT_EQ(d->OnValue[15], "on");
             EXPECT_EQ(d->OffValue[3], "-0.5");
             EXPECT_EQ(d->SwitchingMode, SWITCHINGMODE_MOMENTARY);
         }},
        {WIDGETTYPE_DIRECTSETBUTTON,
         [](WidgetInfo& w) {
             fillConfirmation<DirectSetButtonWidgetInfo>(w);
             auto* d = w.design<DirectSetButtonWidgetInfo>();
             // The opposite of the on/off button: here the flag starts clear, so true is the value
             // that proves the reading.
             d->ReadOnly = true;
             d->PressValue[1] = "-10.5";
             d->IndicatorMode = INDICATORMODE_STATEFUL;
         },
         [](const WidgetInfo& w) {
             checkConfirmation<DirectSetButtonWidgetInfo>(w);
             const auto* d = w.design<DirectSetButtonWidgetInfo>();
             EXPECT_TRUE(d->ReadOnly);
             EXPECT_EQ(d->PressValue[1], "-10.5");
             EXPECT_EQ(d->IndicatorMode, INDICATORMODE_STATEFUL);
         }},
        {WIDGETTYPE_PAGECONTROLBUTTON,
         [](WidgetInfo& w) {
             fillConfirmation<PageControlButtonWidgetInfo>(w);
             auto* d = w.design<PageControlButtonWidgetInfo>();
             d->PageControlAction = PAGECONTROLACTION_CLOSE;
             d->PageId = 42;
         },
         [](const WidgetInfo& w) {
             checkConfirmation<PageControlButtonWidgetInfo>(w);
             const auto* d = w.design<PageControlButtonWidgetInfo>();
             EXPECT_EQ(d->getPageControlAction(), "ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE");
             EXPECT_EQ(d->PageId, 42);
         }},
        {WIDGETTYPE_RECALLBUTTON,
         [](WidgetInfo& w) {
             fillConfirmation<RecallButtonWidgetInfo>(w);
             w.design<RecallButtonWidgetInfo>()->IndicatorMode = INDICATORMODE_STATEFUL;
         },
         [](const WidgetInfo& w) {
             checkConfirmation<RecallButtonWidgetInfo>(w);
             EXPECT_EQ(w.design<RecallButtonWidgetInfo>()->getIndicatorMode(),
                       "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL");
         }},
        {WIDGETTYPE_DIRECTPLAYBUTTON,
         [](WidgetInfo& w) {
             fillConfirmation<DirectPlayButtonWidgetInfo>(w);
             auto* d = w.design<DirectPlayButtonWidgetInfo>();
             d->SdOneshotPlayBehavior = DIRECTPLAYBEHAVIOR_PAUSE;
             d->SdOneshotTargetAttributeType = DIRECTPLAYTARGET_FOLDER;
             d->SdOneshotPlayMode = DIRECTPLAYMODE_FOLDER_SHUFFLE;
             d->SdOneshotTopPlay = true;
             // The interval is kept as text and differs from the default "3.0".
             d->SdOneshotIntervalSec = "1.5";
             d->SdOneshotTargetName = "/music/intro.wav";
         },
         [](const WidgetInfo& w) {
             checkConfirmation<DirectPlayButtonWidgetInfo>(w);
             const auto* d = w.design<DirectPlayButtonWidgetInfo>();
             EXPECT_EQ(d->getSdOneshotPlayBehavior(), directPlayBehaviorToString(DIRECTPLAYBEHAVIOR_PAUSE));
             EXPECT_EQ(d->SdOneshotTargetAttributeType, DIRECTPLAYTARGET_FOLDER);
             EXPECT_EQ(d->SdOneshotPlayMode, DIRECTPLAYMODE_FOLDER_SHUFFLE);
             EXPECT_TRUE(d->SdOneshotTopPlay);
             EXPECT_EQ(d->getSdOneshotIntervalSec(), "1.5");
             EXPECT_EQ(d->getSdOneshotTargetName(), "/music/intro.wav");
         }},
        {WIDGETTYPE_INCDECBUTTON,
         [](WidgetInfo& w) {
             // No confirmation is filled here: this design writes its own fields inside a ViewType
             // element. The steps and bounds as text are separate from the Qzt numbers, so both
             // sets are given their own values.
             auto* d = w.design<IncDecButtonWidgetInfo>();
             d->IncDecStep = "0.5";
             d->Repeat = true;
             d->Rotation = true;
             d->LowerBoundValue = "-3";
             d->UpperBoundValue = "3";
             d->QztIncDecStep = 2;
             d->QztLowerValue = -10;
             d->QztUpperValue = 10;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<IncDecButtonWidgetInfo>();
             EXPECT_EQ(d->IncDecStep, "0.5");
             EXPECT_TRUE(d->Repeat);
             EXPECT_TRUE(d->Rotation);
             EXPECT_EQ(d->LowerBoundValue, "-3");
             EXPECT_EQ(d->QztLowerValue, -10);
             EXPECT_EQ(d->QztUpperValue, 10);
         }},
        {WIDGETTYPE_TRACKLISTBUTTON, fillConfirmation<TrackListButtonWidgetInfo>,
         checkConfirmation<TrackListButtonWidgetInfo>},
        {WIDGETTYPE_CONTACTLISTBUTTON, fillConfirmation<ContactListButtonWidgetInfo>,
         checkConfirmation<ContactListButtonWidgetInfo>},
        {WIDGETTYPE_RECENTLISTBUTTON, fillConfirmation<RecentListButtonWidgetInfo>,
         checkConfirmation<RecentListButtonWidgetInfo>},
        {WIDGETTYPE_DIALER, fillConfirmation<DialerButtonWidgetInfo>, checkConfirmation<DialerButtonWidgetInfo>},
        {WIDGETTYPE_SOURCEANDPGMBUTTON, fillConfirmation<SourceAndPGMButtonWidgetInfo>,
         checkConfirmation<SourceAndPGMButtonWidgetInfo>},
        {WIDGETTYPE_ALBUMART, fillConfirmation<AlbumArtWidgetInfo>, checkConfirmation<AlbumArtWidgetInfo>},
    };
    return cases;
}

TEST(ButtonDesigns, FactoryCreatesADesignForButtonTypesOnly)
{
    const std::vector<int> buttons = buttonTypes();
    // The button switch takes the on/off button and leaves the slider to
    // another family.
    EXPECT_TRUE(std::find(buttons.begin(), buttons.end(), WIDGETTYPE_ONOFFBUTTON) != buttons.end());
    EXPECT_TRUE(std::find(buttons.begin(), buttons.end(), WIDGETTYPE_SLIDER) == buttons.end());
    // The loop starts one below the first type and ends one past the last, so numbers outside the
    // enumeration must also give no design.
    for (int type = -1; type <= WIDGETTYPE_COUNT; ++type) {
        const auto design = createButtonDesign(type);
        const bool isButton = std::find(buttons.begin(), buttons.end(), type) != buttons.end();
        // The cast to bool is needed because the pointer converts only explicitly. An assertion,
        // not an expectation, so a mismatch ends the test at the first wrong type.
        ASSERT_EQ(static_cast<bool>(design), isButton) << type;
        if (design) {
            EXPECT_EQ(design->widgetType(), type);
            EXPECT_NE(dynamic_cast<BaseButtonWidgetInfo*>(design.get()), nullptr) << type;
        }
    }
}

TEST(ButtonDesigns, EmptyDesignElementGivesConstructorDefaults)
{
    // Reading an element without attributes or children changes nothing, so what is compared here
    // is what the constructor set.
    const auto onOff = readRecord<OnOffButtonWidgetInfo>("<Design/>");
    EXPECT_TRUE(onOff.ReadOnly) << "a new on/off button is read-only";
    EXPECT_FALSE(onOff.Confirmation);
    EXPECT_EQ(onOff.SwitchingMode, SWITCHINGMODE_ALTERNATE);
    EXPECT_EQ(onOff.CornerRadius, 10);
    EXPECT_EQ(onOff.getShapeType(), "ID_RESSTR_LISTS_SHAPE_RECTANGLE");
    EXPECT_EQ(onOff.getGradation(), "ID_RESSTR_LISTS_GRADIENT_NONE");
    EXPECT_EQ(onOff.getEffect(), "ID_RESSTR_LISTS_EFFECT_NONE");
    EXPECT_TRUE(onOff.Border && onOff.On && onOff.Off && onOff.Text);
    EXPECT_EQ(onOff.On->Color->Red, 180);

    EXPECT_FALSE(readRecord<DirectSetButtonWidgetInfo>("<Design/>").ReadOnly);
    EXPECT_EQ(readRecord<DirectPlayButtonWidgetInfo>("<Design/>").SdOneshotIntervalSec, "3.0");

    const auto incDec = readRecord<IncDecButtonWidgetInfo>("<Design/>");
    EXPECT_EQ(incDec.IncDecStep, "1");
    // The step is stored as text and converted on request: "1" gives 1, while a text such as "2.5"
    // would throw.
    EXPECT_EQ(incDec.getIncDecStepAsInt(), 1);
    EXPECT_EQ(incDec.QztIncDecStep, 1);
    EXPECT_EQ(incDec.QztLowerValue, 0);
    EXPECT_EQ(incDec.QztUpperValue, 100);
    EXPECT_EQ(incDec.LowerBoundValue, "");
    EXPECT_EQ(incDec.UpperBoundValue, "");
}

TEST(ButtonDesigns, TrackListFamilyWritesTheSameXml)
{
    TrackListButtonWidgetInfo trackList;
    trackList.Confirmation = true;
    // The text of one type is read as another and written again. Equal text means that the types
    // agree in element names, order and attributes, with the flag set to a value other than its
    // default.
    const std::string xml = writeRecord(trackList, "Design");
    EXPECT_EQ(rewriteRecord<SourceAndPGMButtonWidgetInfo>(xml, "Design"), xml);
    EXPECT_EQ(rewriteRecord<AlbumArtWidgetInfo>(xml, "Design"), xml);
}

// Writing, reading and writing again must give the same text. That alone would not reveal a field
// that is never written, so the fields are checked one by one as well.
TEST(ButtonDesigns, EveryButtonTypeSurvivesAWidgetRoundTrip)
{
    for (const auto& c : roundTripCases()) {
        SCOPED_TRACE(c.type);
        WidgetInfo widget(c.type);
        // The common fields are filled before the particular ones, on the design that the widget
        // made for its type.
        fillBase(buttonOf(widget));
        c.fill(widget);

        const std::string xml = writeRecord(widget, "Widget");
        const auto read = readRecord<WidgetInfo>(xml);
        EXPECT_EQ(writeRecord(read, "Widget"), xml);
        // buttonOf dereferences the design, so a missing one has to stop the test here.
        ASSERT_NE(read.design(), nullptr);
        EXPECT_EQ(read.design()->widgetType(), c.type);
        checkBase(buttonOf(read));
        c.check(read);
    }
}

TEST(ButtonDesigns, OnOffWriteOrder)
{
    OnOffButtonWidgetInfo design;
    // With sixteen slots there are fifteen commas: two before the 7 and thirteen after it.
    design.OnValue[2] = "7";
    EXPECT_EQ(elementNames(design),
              (std::vector<std::string>{"ShapeType", "ShapePolygonPoints", "Border", "Gradation", "Effect", "On", "Off",
                                        "Text", "ConfirmationText", "OnValue", "OffValue", "SwitchingMode"}));

    // Child records that are absent are left out.
    design.Border.reset();
    design.On.reset();
    design.Off.reset();
    design.Text.reset();
    // Flags of this design are written even when clear, as Confirmation is, and empty texts give
    // empty elements. Only absent child records leave no trace.
    EXPECT_EQ(writeRecord(design, "Design"),
              declaration + R"(<Design CornerRadius="10" ReadOnly="true" Confirmation="false">)"
                            R"(<ShapeType>ID_RESSTR_LISTS_SHAPE_RECTANGLE</ShapeType><ShapePolygonPoints/>)"
                            R"(<Gradation>ID_RESSTR_LISTS_GRADIENT_NONE</Gradation>)"
                            R"(<Effect>ID_RESSTR_LISTS_EFFECT_NONE</Effect><ConfirmationText/>)"
                            R"(<OnValue>,,7,,,,,,,,,,,,,</OnValue><OffValue>,,,,,,,,,,,,,,,</OffValue>)"
                            R"(<SwitchingMode>ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE</SwitchingMode></Design>)");
}

TEST(ButtonDesigns, IncDecWritesItsFieldsInsideViewType)
{
    IncDecButtonWidgetInfo design;
    // The child records are dropped to keep the expected text short; the full order of elements is
    // checked further down with a fresh design.
    design.Border.reset();
    design.On.reset();
    design.Off.reset();
    design.Text.reset();
    design.Rotation = true;
    design.UpperBoundValue = "12";
    design.QztLowerValue = -5;
    const std::string xml = writeRecord(design, "Design");
    // The three numbers become attributes of ViewType and the texts become its children. Rotation
    // is written because it is set, while Repeat is clear and has no element.
    EXPECT_EQ(xml, declaration + R"(<Design CornerRadius="10">)"
                                 R"(<ShapeType>ID_RESSTR_LISTS_SHAPE_RECTANGLE</ShapeType><ShapePolygonPoints/>)"
                                 R"(<Gradation>ID_RESSTR_LISTS_GRADIENT_NONE</Gradation>)"
                                 R"(<Effect>ID_RESSTR_LISTS_EFFECT_NONE</Effect>)"
                                 R"(<ViewType QztIncDecStep="1" QztLowerValue="-5" QztUpperValue="100">)"
                                 R"(<IncDecStep>1</IncDecStep><LowerBoundValue/><UpperBoundValue>12</UpperBoundValue>)"
                                 R"(<Rotation>true</Rotation></ViewType></Design>)");
    EXPECT_EQ(elementNames(IncDecButtonWidgetInfo()),
              (std::vector<std::string>{"ShapeType", "ShapePolygonPoints", "Border", "Gradation", "Effect", "On", "Off",
                                        "Text", "ViewType"}));

    const auto read = readRecord<IncDecButtonWidgetInfo>(xml);
    EXPECT_FALSE(read.Repeat) << "a flag that is not written reads as clear";
    EXPECT_TRUE(read.Rotation);
}

// The values of 9 stand directly under Design and must be ignored. Inside ViewType the first
// IncDecStep wins over the second, the unknown attribute is passed over, and "TRUE" does not set
// Repeat.
TEST(ButtonDesigns, IncDecReadsOnlyInsideViewType)
{
    IncDecButtonWidgetInfo design;
    readInto(design, R"(<Design><IncDecStep>9</IncDecStep><Repeat>true</Repeat><QztIncDecStep>9</QztIncDecStep>)"
                     R"(<ViewType QztIncDecStep="-2" Other="x"><IncDecStep>2.5</IncDecStep><IncDecStep>8</IncDecStep>)"
                     R"(<Repeat>TRUE</Repeat><Rotation>true</Rotation></ViewType></Design>)");
    EXPECT_EQ(design.QztIncDecStep, -2);
    EXPECT_EQ(design.IncDecStep, "2.5") << "the first IncDecStep of ViewType is taken, as text";
    EXPECT_FALSE(design.Repeat);
    EXPECT_TRUE(design.Rotation);
    // Reading accepts "2.5" because the step is text; only the request for an integer fails.
    EXPECT_THROW(design.getIncDecStepAsInt(), BadCast);

    // A second ViewType is read over the first: what it lacks stays.
    readInto(design, R"(<Design><ViewType QztUpperValue="50"><LowerBoundValue>-1</LowerBoundValue></ViewType>)"
                     R"(<ViewType><Repeat>true</Repeat></ViewType></Design>)");
    EXPECT_EQ(design.IncDecStep, "2.5");
    EXPECT_EQ(design.LowerBoundValue, "-1");
    EXPECT_EQ(design.QztUpperValue, 50);
    EXPECT_TRUE(design.Repeat);
    EXPECT_TRUE(design.Rotation);

    // Unlike the step text, this attribute is a number and is converted while reading, so a
    // fraction stops the whole read.
    EXPECT_THROW(readRecord<IncDecButtonWidgetInfo>(R"(<Design><ViewType QztIncDecStep="2.5"/></Design>)"),
                 BadCast);
}

TEST(ButtonDesigns, OlderEnumerationNamesReadAndWriteUnderCurrentNames)
{
    // Each row pairs a gradation with an effect and gives the expected constants. In the last row
    // the effect already has its current name, which must pass through unchanged.
    const struct
    {
        const char* gradation;
        int gradationValue;
        const char* effect;
        int effectValue;
        const char* writtenEffect;
    } cases[] = {
        {"ID_RESSTR_LISTS_GRADIENT_STYLE1", GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL,
         "ID_RESSTR_LISTS_EFFECT_SHADOW2", EFFECT_SHADOW_BOTTOMLEFT, "ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT"},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE13", GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT,
         "ID_RESSTR_LISTS_EFFECT_SHADOW8", EFFECT_SHADOW_TOP, "ID_RESSTR_LISTS_EFFECT_SHADOW_TOP"},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE14", GRADIENT_STYLE_RADIALCENTER, "ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT",
         EFFECT_SHADOW_LEFT, "ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gradation);
        const auto design = readRecord<RecallButtonWidgetInfo>(std::string("<Design><Gradation>") + c.gradation +
                                                               "</Gradation><Effect>" + c.effect +
                                                               "</Effect></Design>");
        EXPECT_EQ(design.Gradation, c.gradationValue);
        EXPECT_EQ(design.Effect, c.effectValue);
        const std::string xml = writeRecord(design, "Design");
        // The expected gradation name comes from the conversion function, whereas the effect name
        // is spelled out in the row.
        EXPECT_NE(xml.find("<Gradation>" + gradientToString(c.gradationValue) + "</Gradation>"), std::string::npos);
        EXPECT_NE(xml.find(std::string("<Effect>") + c.writtenEffect + "</Effect>"), std::string::npos);
    }
}

TEST(ButtonDesigns, RepeatedChildRecordReplacesTheEarlierOne)
{
    // The second Border starts from a new record instead of adding to the first: size 4 and red
    // 200 fall back to 0, and only Enable is set. ViewType behaves differently, as its repeated
    // elements are merged.
    const auto design = readRecord<PageControlButtonWidgetInfo>(
        R"(<Design><Border Size="4"><Color Red="200"/></Border><Border Enable="true"/><PageId>3</PageId></Design>)");
    EXPECT_TRUE(design.Border->Enable);
    EXPECT_EQ(design.Border->Size, 0);
    EXPECT_EQ(design.Border->Color->Red, 0);
    EXPECT_EQ(design.PageId, 3);

    // An empty element is no number, so it throws rather than leaving the default. In the same way
    // "1.0" is not taken as an integer corner radius.
    EXPECT_THROW(readRecord<PageControlButtonWidgetInfo>("<Design><PageId/></Design>"), BadCast);
    EXPECT_THROW(readRecord<DialerButtonWidgetInfo>(R"(<Design CornerRadius="1.0"/>)"), BadCast);
}

TEST(ButtonDesigns, ValueListsKeepEverySlotInPlace)
{
    OnOffButtonWidgetInfo onOff;
    // Filling all slots beforehand makes it visible which ones the list touches. The three entries
    // of "a,,c" overwrite slots 0 to 2, and slots 3 to 15 keep "old".
    onOff.OnValue.fill("old");
    readInto(onOff, "<Design><OnValue>a,,c</OnValue><OffValue/></Design>");
    EXPECT_EQ(onOff.OnValue[0], "a");
    EXPECT_EQ(onOff.OnValue[1], "") << "an empty entry overwrites its slot";
    EXPECT_EQ(onOff.OnValue[2], "c");
    for (std::size_t i = 3; i < 16; ++i)
        EXPECT_EQ(onOff.OnValue[i], "old") << i;

    onOff.OffValue.fill("off");
    readInto(onOff, "<Design><OffValue></OffValue></Design>");
    EXPECT_EQ(onOff.OffValue[15], "off") << "an empty list changes nothing";

    DirectSetButtonWidgetInfo directSet;
    directSet.PressValue[2] = "5";
    const std::string xml = writeRecord(directSet, "Design");
    EXPECT_NE(xml.find("<PressValue>,,5,,,,,,,,,,,,,</PressValue>"), std::string::npos);
    const auto read = readRecord<DirectSetButtonWidgetInfo>(xml);
    EXPECT_EQ(read.PressValue, directSet.PressValue);

    // The list has seventeen entries, 0 to 16. The first sixteen fill the slots and the last is
    // ignored without an error.
    const auto tooLong = readRecord<DirectSetButtonWidgetInfo>(
        "<Design><PressValue>0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16</PressValue></Design>");
    EXPECT_EQ(tooLong.PressValue[15], "15") << "entries beyond the sixteenth are dropped";
}

// Cloning copies the child records themselves, not the pointers to them. On the way it replaces
// enumeration values that have no written name, so a clone may differ from its source.
TEST(ButtonDesigns, ClonesAreDeepAndNormaliseEnumerations)
{
    OnOffButtonWidgetInfo source;
    source.Border->Color->Red = 10;
    source.OnValue[1] = "x";
    source.OffValue[14] = "y";
    // None of these four numbers is a listed value. Each must turn into the value its written form
    // would have on reading, which need not be the default: gradation 99 becomes left to right,
    // although a new design has none.
    source.ShapeType = 9;
    source.Gradation = 99;
    source.Effect = 40;
    source.SwitchingMode = 5;
    source.Text.reset();

    auto copy = source.clone();
    // A change in the copy must not reach the source, which would happen if both pointed to the
    // same border.
    copy->Border->Color->Red = 99;
    EXPECT_EQ(source.Border->Color->Red, 10);
    EXPECT_EQ(copy->OnValue, source.OnValue);
    EXPECT_EQ(copy->OffValue, source.OffValue);
    EXPECT_EQ(copy->ShapeType, SHAPE_RECTANGLE) << "unlisted values become the write fallback's value";
    EXPECT_EQ(copy->Gradation, GRADIENT_STYLE_LINEARLEFTTORIGHT);
    EXPECT_EQ(copy->Effect, EFFECT_SHADOW_TOP);
    EXPECT_EQ(copy->SwitchingMode, SWITCHINGMODE_ALTERNATE);
    ASSERT_TRUE(copy->Text) << "a missing child record is recreated with its defaults";
    EXPECT_TRUE(copy->Text->OnTextVisible);

    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_ALBUMART);
    widget->design<AlbumArtWidgetInfo>()->ConfirmationText = "kept";
    const auto widgetCopy = widget->clone();
    // The original is destroyed before the copy is examined, so the copy has to own all that is
    // read below.
    widget.reset();
    const auto* albumArt = widgetCopy->design<AlbumArtWidgetInfo>();
    ASSERT_NE(albumArt, nullptr) << "an album-art design clones as album art";
    EXPECT_EQ(albumArt->ConfirmationText, "kept");
    EXPECT_EQ(albumArt->On->Color->Red, 180);
}

TEST(ButtonDesigns, CopyBaseToKeepsTheTargetsRecordWhereTheSourceHasNone)
{
    // Source and target are different button types, since only the common part is copied. The
    // target's confirmation text is outside that part and must survive.
    RecallButtonWidgetInfo source;
    fillBase(source);
    // With no border in the source there is nothing to copy, so the target keeps its own with size
    // 6. Cloning, by contrast, recreates a missing record with defaults.
    source.Border.reset();
    source.Effect = 77;
    DialerButtonWidgetInfo target;
    target.Border->Size = 6;
    target.ConfirmationText = "own";

    source.copyBaseTo(target);
    EXPECT_EQ(target.Border->Size, 6);
    EXPECT_EQ(target.ShapePolygonPoints, source.ShapePolygonPoints);
    EXPECT_EQ(target.Gradation, source.Gradation);
    EXPECT_EQ(target.Effect, EFFECT_SHADOW_TOP);
    EXPECT_EQ(target.On->Image->ImageId, 7);
    // Equal contents are not enough: the target must have its own face record, or later edits
    // would show in both designs.
    EXPECT_NE(target.On.get(), source.On.get());
    EXPECT_EQ(target.ConfirmationText, "own");
}

TEST(ButtonDesigns, PageJumpTargetMovesOnlyForPageJumpsToTheOldPage)
{
    // Each row gives an action, the page it holds and the page expected after 5 is replaced by 9.
    // Only a jump to page 5 moves; a jump to 6 stays, and other actions keep their 5 because it is
    // not a jump target.
    const struct
    {
        int action;
        int pageId;
        int expected;
    } cases[] = {
        {PAGECONTROLACTION_PAGEJUMP, 5, 9}, {PAGECONTROLACTION_PAGEJUMP, 6, 6}, {PAGECONTROLACTION_HOME, 5, 5},
        {PAGECONTROLACTION_CLOSE, 5, 5},    {PAGECONTROLACTION_LOGOFF, 5, 5},
        {12, 5, 9}, // an unlisted action is stored, and so acts, as a page jump
    };
    for (const auto& c : cases) {
        WidgetInfo widget(WIDGETTYPE_PAGECONTROLBUTTON);
        auto* design = widget.design<PageControlButtonWidgetInfo>();
        design->PageControlAction = c.action;
        design->PageId = c.pageId;
        // The call goes through the widget, so this also checks that the widget passes it on to
        // its design.
        widget.replacePageJumpTarget(5, 9);
        EXPECT_EQ(design->PageId, c.expected) << c.action << " " << c.pageId;
    }
}

TEST(ButtonDesigns, DetachingASettingsImageResetsBothFaces)
{
    for (int type : buttonTypes()) {
        WidgetInfo widget(type);
        BaseButtonWidgetInfo& design = buttonOf(widget);
        // The image type stays at its default, which detaching treats as a settings image. Both
        // faces use image 7, so both have to be reset, whatever the button type.
        design.On->Image->ImageId = 7;
        design.On->Image->ExpansionMode = EXPANSIONMODE_FULL;
        design.Off->Image->ImageId = 7;
        widget.detachSettingsImage(7);
        EXPECT_EQ(design.On->Image->ImageId, -1) << type;
        // Detaching also puts the expansion mode back; it was set to full above so that the reset
        // can be seen.
        EXPECT_EQ(design.On->Image->ExpansionMode, EXPANSIONMODE_ASPECTFIT) << type;
        EXPECT_EQ(design.Off->Image->ImageId, -1) << type;
    }

    OnOffButtonWidgetInfo design;
    design.On->Image->ImageId = 7;
    // Image numbers are matched only among settings images. Image 7 is a preset here and stays,
    // and image 8 stays because its number differs.
    design.On->Image->ImageType = IMAGETYPE_PRESET;
    design.Off->Image->ImageId = 8;
    design.detachSettingsImage(7);
    EXPECT_EQ(design.On->Image->ImageId, 7) << "a preset image is not a settings image";
    EXPECT_EQ(design.Off->Image->ImageId, 8);

    design.Off.reset();
    // With its type changed back, the same image 7 is now detached, even though the other face is
    // missing.
    design.On->Image->ImageType = IMAGETYPE_SETTINGS;
    design.detachSettingsImage(7);
    EXPECT_EQ(design.On->Image->ImageId, -1) << "an absent face is skipped";
}

} // namespace

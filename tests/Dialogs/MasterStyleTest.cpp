/*
 * Checks how MasterStyle builds, changes, loads and saves its table of one style per widget type.
 * Each test starts from built-in styles made by the fake widget layer, changes some through the
 * public calls, then reads them back from MasterStyle or from the project behind the facade. The
 * installed converter knows only the on/off button, so just that style can survive the trip
 * through a project. The facade, the global links and the image cache are shared state that the
 * fixture sets up in a fixed order.
 */
#include "Model/MasterStyleInfo.h"
#include "View/Utility/Styles/MasterStyle.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/MasterStyleSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace DialogTest;

const std::string imageType = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE";

struct MasterStyleFixture : ::testing::Test
{
    // The members are built before this body runs, so the link's own reload came before any
    // project was open. The second reload lets the cache see the pictures of the project just
    // opened.
    MasterStyleFixture()
    {
        rig.open(ProjectFixture::threeControllers());
        rig.facade->jumpToPage(3, 10);
        QZCFileImagesCache::instance().reload();
    }

    // Reads the list back through the facade, not from `styles`, so it shows what was really
    // saved.
    DictionaryTypeList projectStyles() const
    {
        return anyCastDictionaryListOrEmpty(rig.facade->getMasterStyleProperties().get(PAGE_WIDGETS));
    }

    // Order matters: the link and the styles refer to the rig's facade, so the rig is built first
    // and destroyed last.
    FacadeRig rig;
    FacadeLink link {*rig.facade};
    ConverterInstalled converter;
    MasterStyle styles {*rig.facade, fakeWidgetLayer()};
};

TEST_F(MasterStyleFixture, BuiltInStylesFollowTheTable)
{
    const std::vector<MasterStyle::StyleTypeRow> table = MasterStyle::styleTypeTable();
    ASSERT_EQ(table.size(), MasterStyle::styleTypeTable(false).size()) << "no kiosk core below the test program";
    EXPECT_LT(table.size(), MasterStyle::styleTypeTable(true).size()) << "the kiosk core's kinds add their rows";
    // One built-in style per row, at the row's position.
    EXPECT_EQ(styles.styles().size(), table.size());
    // Looking a style up by its type and comparing it with its row catches styles stored under the
    // wrong type, which the count above would miss.
    for (const MasterStyle::StyleTypeRow& row : table) {
        const DictionaryType style = styles.style(row.styleType);
        EXPECT_EQ(anyCastIntOrZero(style.get(WIDGET_APPEARANCE_POSITIONX)), row.x) << row.styleType;
        EXPECT_EQ(anyCastIntOrZero(style.get(WIDGET_APPEARANCE_POSITIONY)), row.y) << row.styleType;
    }
    // The on/off button shows its display name in all three texts, even though the factory
    // supplied "factory on" for the first.
    const DictionaryType onOff = styles.style(onOffType);
    for (const auto key : {WIDGET_TEXT_ONTEXT, WIDGET_TEXT_OFFTEXT, WIDGET_LABEL_TEXT})
        EXPECT_EQ(anyCastStringOrEmpty(onOff.get(key)), "On/Off Button") << key;
    // Other types keep a factory text and get the display name only where the factory gave none:
    // the on text stays, the off text is filled in.
    const DictionaryType value = styles.style("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE");
    EXPECT_EQ(anyCastStringOrEmpty(value.get(WIDGET_TEXT_ONTEXT)), "factory on");
    EXPECT_EQ(anyCastStringOrEmpty(value.get(WIDGET_TEXT_OFFTEXT)), "name of ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE");
    // A fixed number is needed here, since the loop above accepts whatever position the table
    // holds.
    for (const char* type : {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT"})
        EXPECT_EQ(anyCastIntOrZero(styles.style(type).get(WIDGET_APPEARANCE_POSITIONX)), -240) << type;
    // The fake factory sets no indicator mode, so this value has to be added by MasterStyle
    // itself.
    EXPECT_EQ(anyCastStringOrEmpty(styles.style("ID_RESSTR_WIDGETTYPE_RECALLBUTTON").get(WIDGET_CONTROL_INDICATORMODE)),
              "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL");
    // The factory changes the general type of a shape to the common one; the style must still be
    // found under its own shape name.
    EXPECT_EQ(anyCastStringOrEmpty(styles.style("ID_RESSTR_LISTS_SHAPE_ELLIPSE").get(WIDGET_APPEARANCE_SHAPE)),
              "ID_RESSTR_LISTS_SHAPE_ELLIPSE");
}

TEST_F(MasterStyleFixture, DefaultPropertiesGiveTheStyleKeysOfTheType)
{
    // An unknown type is answered with a dictionary lacking these keys, not with a failure.
    EXPECT_EQ(styles.style("no such type").valueCount(WIDGET_GENERAL_TYPE), 0u);
    EXPECT_EQ(styles.defaultProperties("no such type").valueCount(WIDGET_APPEARANCE_SIZEWIDTH), 0u);
    const DictionaryType button = styles.defaultProperties(onOffType);
    EXPECT_EQ(anyCastIntOrZero(button.get(WIDGET_APPEARANCE_SIZEWIDTH)), 120);
    EXPECT_EQ(anyCastStringOrEmpty(button.get(WIDGET_LABEL_FONT)), "Noto Sans,26,-1,5,50,0,0,0,0,0");
    EXPECT_EQ(button.valueCount(WIDGET_APPEARANCE_BUTTON_ONIMAGE), 1u);
    EXPECT_EQ(button.valueCount(WIDGET_GENERAL_TYPE), 0u) << "only style keys";
    EXPECT_EQ(styles.defaultProperties(imageType).valueCount(WIDGET_APPEARANCE_BUTTON_ONIMAGE), 0u)
        << "an image widget's picture is never a default";
    // A stored scale width of 0 is given out as 1. The factory value of 4 does not come back, so
    // this is a lower limit and not a return to the default.
    DictionaryType zeroScale = styles.style(onOffType);
    zeroScale.set(WIDGET_SCALE_WIDTH, 0, 0);
    styles.setStyle(onOffType, zeroScale);
    EXPECT_EQ(anyCastIntOrZero(styles.defaultProperties(onOffType).get(WIDGET_SCALE_WIDTH)), 1);
}

TEST_F(MasterStyleFixture, AWidgetBecomesTheStyleOfItsTypeAndIsSaved)
{
    // The widget starts as a copy of the image style, then gets one ordinary change (width 300),
    // one value to be corrected (scale 0), a picture that must be refused (id 2) and a key that
    // styles do not have.
    DictionaryType widget = styles.style(imageType);
    widget.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 300);
    widget.set(WIDGET_SCALE_WIDTH, 0, 0);
    widget.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0, ImagePair(projectImage, 2));
    widget.set(WIDGET_CONTROL_MODEL, 0, std::string("not a style key"));
    styles.setStyleFromWidget(imageType, widget);
    const DictionaryType stored = styles.style(imageType);
    EXPECT_EQ(anyCastIntOrZero(stored.get(WIDGET_APPEARANCE_SIZEWIDTH)), 300);
    EXPECT_EQ(anyCastIntOrZero(stored.get(WIDGET_SCALE_WIDTH)), 1);
    EXPECT_EQ(anyCastStringIntPairOrEmpty(stored.get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)).second, -1)
        << "the image widget's picture stays the built-in one";
    EXPECT_EQ(stored.valueCount(WIDGET_CONTROL_MODEL), 0u) << "a key the style does not hold is not added";
    EXPECT_TRUE(rig.facade->isModified());
    // The style changed above belongs to the image type, which the converter refuses. The single
    // entry is the on/off style: saving writes every style that converts, not just the changed
    // one.
    EXPECT_EQ(projectStyles().size(), 1u) << "the project keeps the styles its widgets can carry";
}

TEST_F(MasterStyleFixture, LoadingReplacesOnlyTheStylesTheProjectHolds)
{
    // setStyle alone does not reach the project. Had the width of 77 been saved, loading would
    // bring it back instead of the built-in 120.
    DictionaryType changed = styles.style(onOffType);
    changed.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 77);
    styles.setStyle(onOffType, changed);
    // An emptied style makes it visible whether loading touches this type: here the type key
    // returns, in the second half it must stay away.
    styles.setStyle(imageType, DictionaryType());
    styles.loadFromProject();
    EXPECT_EQ(anyCastIntOrZero(styles.style(onOffType).get(WIDGET_APPEARANCE_SIZEWIDTH)), 120)
        << "a project without a master style resets every style";
    EXPECT_EQ(styles.style(imageType).valueCount(WIDGET_GENERAL_TYPE), 1u);

    DictionaryType project;
    // This project holds one style only, so the load below may replace the on/off button and
    // nothing else.
    project.set(PAGE_WIDGETS, 0, DictionaryTypeList{onOffStyle("styled", 2, 99)});
    rig.facade->setMasterStyle(project);
    styles.setStyle(imageType, DictionaryType());
    styles.loadFromProject();
    const DictionaryType loaded = styles.style(onOffType);
    EXPECT_EQ(anyCastIntOrZero(loaded.get(WIDGET_APPEARANCE_SIZEWIDTH)), 99);
    // Neither onOffStyle nor the converter writes this key, so loading has to supply it.
    EXPECT_EQ(loaded.valueCount(WIDGET_KEY19), 1u);
    EXPECT_EQ(styles.style(imageType).valueCount(WIDGET_GENERAL_TYPE), 0u) << "types the list lacks stay as they were";
}

// References to project images that are gone return to "no image", also
// inside nested dictionaries and lists; built-in pictures stay.
TEST_F(MasterStyleFixture, MissingImagesAreResetEverywhere)
{
    // A fresh image list holding only id 1 makes ids 7 and 8 below dangling. The reload is needed
    // because the cache still reflects the old list.
    rig.controller().project()->Config->Images = makeOwned<ImagesInfo>();
    addPicture(*rig.controller().project()->Config, 1);
    QZCFileImagesCache::instance().reload();
    DictionaryType nested;
    nested.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0, ImagePair(projectImage, 8));
    DictionaryType style;
    style.set(WIDGET_GENERAL_TYPE, 0, onOffType);
    style.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0, ImagePair(projectImage, 7));
    style.set(WIDGET_APPEARANCE_BUTTON_OFFIMAGE, 0, ImagePair(projectImage, 1));
    // Id 4 is not in the project either; this reference survives because of its source kind, not
    // because of its number.
    style.set(WIDGET_SCALE_IMAGE, 0, ImagePair("ID_RESSTR_LISTS_IMAGETYPE_PRESET", 4));
    // The same dangling reference is placed once in a dictionary and once in a list. The two keys
    // serve only as holders for values of those kinds.
    style.set(WIDGET_LABEL_COLOR, 0, nested);
    style.set(PAGE_WIDGETS, 0, DictionaryTypeList{nested});
    styles.setStyle(onOffType, style);
    styles.removeMissingImages();
    const DictionaryType cleaned = styles.style(onOffType);
    // Only the id falls back to -1; the source kind stays, so the value remains a valid pair.
    EXPECT_EQ(anyCastStringIntPairOrEmpty(cleaned.get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)), ImagePair(projectImage, -1));
    EXPECT_EQ(anyCastStringIntPairOrEmpty(cleaned.get(WIDGET_APPEARANCE_BUTTON_OFFIMAGE)), ImagePair(projectImage, 1));
    EXPECT_EQ(anyCastStringIntPairOrEmpty(cleaned.get(WIDGET_SCALE_IMAGE)),
              ImagePair("ID_RESSTR_LISTS_IMAGETYPE_PRESET", 4));
    EXPECT_EQ(anyCastStringIntPairOrEmpty(
                  anyCastDictionaryOrEmpty(cleaned.get(WIDGET_LABEL_COLOR)).get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)),
              ImagePair(projectImage, -1));
    EXPECT_EQ(anyCastStringIntPairOrEmpty(
                  anyCastDictionaryListOrEmpty(cleaned.get(PAGE_WIDGETS)).at(0).get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)),
              ImagePair(projectImage, -1));
    EXPECT_TRUE(rig.facade->isModified()) << "saved to the project";
}

} // namespace

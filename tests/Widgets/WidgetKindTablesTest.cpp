// Every widget kind has its entry in each table that names the kinds one by
// one: the type id of its number, its design record, its place in the
// written record, its factory, its rows in the master style (one per style
// type; the rows of a kind the kiosk shows are there without the kiosk core
// too), and what a touch-panel controller does with it (takes it, shows it
// as another kind, refuses it) and whether the touch-panel export carries
// it. The kinds come from the type numbers and the factory registry; a new
// kind that misses one of the tables fails here, and so does one without a
// row below, which says what a touch panel does with it.

#include "Controller/QZCController.h"
#include "Export/Conversion/ControllerExportQueries.h"
#include "Export/Conversion/WidgetExport.h"
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/EQZCWidgetType.h"
#include "Model/EnumTable.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetDesignFactory.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Styles/MasterStyle.h"
#include "View/Utility/Text/WidgetTypeNames.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/ProjectFixture.h"
#include "tests/Widgets/RecordXml.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct KindRow
{
    EQZCWidgetType type;
    // A touch-panel controller takes the kind (isWidgetTypeSupported).
    bool touchPanel;
    // What a touch-panel controller shows the kind as (itself unless given).
    EQZCWidgetType touchPanelShowsAs;
    // The touch-panel export makes a widget of it.
    bool exported;
    // Its master style rows exist only with the kiosk core installed; the
    // kiosk shows the other kinds' rows without it.
    bool kioskCoreOnly;
};

constexpr bool Takes = true, Refuses = false, Exported = true, Dropped = false, KioskCore = true, Always = false;

// One row per kind, in type-number order.
const KindRow kinds[] = {
    {WIDGETTYPE_ONOFFBUTTON, Takes, WIDGETTYPE_ONOFFBUTTON, Exported, Always},
    {WIDGETTYPE_DIRECTSETBUTTON, Refuses, WIDGETTYPE_ONOFFBUTTON, Dropped, Always},
    {WIDGETTYPE_PAGECONTROLBUTTON, Takes, WIDGETTYPE_PAGECONTROLBUTTON, Exported, Always},
    {WIDGETTYPE_RECALLBUTTON, Takes, WIDGETTYPE_RECALLBUTTON, Exported, Always},
    {WIDGETTYPE_SLIDER, Takes, WIDGETTYPE_SLIDER, Exported, Always},
    {WIDGETTYPE_METER, Takes, WIDGETTYPE_METER, Exported, Always},
    {WIDGETTYPE_DIAL, Takes, WIDGETTYPE_SLIDER, Dropped, Always},
    {WIDGETTYPE_SHAPE, Takes, WIDGETTYPE_SHAPE, Exported, Always},
    {WIDGETTYPE_LINE, Refuses, WIDGETTYPE_LINE, Dropped, Always},
    {WIDGETTYPE_INDICATOR, Takes, WIDGETTYPE_INDICATOR, Exported, Always},
    {WIDGETTYPE_DIRECTPLAYBUTTON, Takes, WIDGETTYPE_DIRECTPLAYBUTTON, Exported, Always},
    {WIDGETTYPE_INCDECBUTTON, Takes, WIDGETTYPE_INCDECBUTTON, Exported, Always},
    {WIDGETTYPE_IMAGE, Takes, WIDGETTYPE_IMAGE, Exported, Always},
    {WIDGETTYPE_VALUE, Takes, WIDGETTYPE_VALUE, Exported, Always},
    {WIDGETTYPE_PLAYINFO, Takes, WIDGETTYPE_PLAYINFO, Exported, Always},
    {WIDGETTYPE_TRANSPORT, Takes, WIDGETTYPE_TRANSPORT, Exported, Always},
    {WIDGETTYPE_TRACKLISTBUTTON, Takes, WIDGETTYPE_TRACKLISTBUTTON, Exported, Always},
    {WIDGETTYPE_LINEEDIT, Takes, WIDGETTYPE_SLIDER, Dropped, Always},
    {WIDGETTYPE_SYSTEMMONITOR, Refuses, WIDGETTYPE_SYSTEMMONITOR, Dropped, Always},
    {WIDGETTYPE_CONTACTLISTBUTTON, Refuses, WIDGETTYPE_CONTACTLISTBUTTON, Dropped, Always},
    {WIDGETTYPE_RECENTLISTBUTTON, Refuses, WIDGETTYPE_RECENTLISTBUTTON, Dropped, Always},
    {WIDGETTYPE_DIALER, Refuses, WIDGETTYPE_DIALER, Dropped, Always},
    {WIDGETTYPE_SOURCEANDPGMBUTTON, Refuses, WIDGETTYPE_SOURCEANDPGMBUTTON, Dropped, KioskCore},
    {WIDGETTYPE_ALBUMART, Refuses, WIDGETTYPE_ALBUMART, Dropped, KioskCore},
    {WIDGETTYPE_VELLMAR, Refuses, WIDGETTYPE_VELLMAR, Dropped, KioskCore},
};

const KindRow& rowOf(int type)
{
    return kinds[static_cast<std::size_t>(type)];
}

// The style types of a kind's widgets: its type id, or for a kind whose
// style goes by its shape, one for each shape.
std::set<std::string> styleTypesOf(DictionaryType widget)
{
    const auto& enumerations = allEnumerations();
    const auto shapes = std::find_if(enumerations.begin(), enumerations.end(),
                                     [](const EnumerationInfo& e) { return std::strcmp(e.group, "SHAPE") == 0; });
    std::set<std::string> types;
    if (shapes == enumerations.end())
        return types;
    for (const EnumTable::Row& shape : shapes->table().rows()) {
        widget.set(WIDGET_APPEARANCE_SHAPE, 0, shape.first);
        types.insert(Common::widgetStyleType(widget));
    }
    return types;
}

bool hasRow(const std::vector<MasterStyle::StyleTypeRow>& rows, const std::string& styleType)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const MasterStyle::StyleTypeRow& row) { return row.styleType == styleType; });
}

// A kiosk controller showing a touch-panel controller of its own.
struct TouchPanelController
{
    TouchPanelController()
    {
        controller.replaceProject(ProjectFixture::threeControllers(), "", 1);
        const int panelId = controller.findFreePanelId();
        controller.addPanel("Touch", "ID_RESSTR_LISTS_CONTROLLERTYPE_QZTOUCH", "", "");
        controller.jumpToPage(panelId, 0);
    }

    ControllerTest::Rig rig;
    QZCController& controller = *rig.controller;
};

} // namespace

TEST(WidgetKinds, EveryKindHasItsEntryInEveryTable)
{
    ASSERT_EQ(std::size(kinds), static_cast<std::size_t>(WIDGETTYPE_COUNT)) << "a kind without a row above";
    EXPECT_EQ(registeredWidgetTypes().size(), static_cast<std::size_t>(WIDGETTYPE_COUNT))
        << "a factory without a type number";
    // The master style as the kiosk shows it, and with the kiosk core's rows.
    const std::vector<MasterStyle::StyleTypeRow> shownStyles = MasterStyle::styleTypeTable(false);
    const std::vector<MasterStyle::StyleTypeRow> allStyles = MasterStyle::styleTypeTable(true);
    ASSERT_GE(allStyles.size(), shownStyles.size());
    EXPECT_TRUE(std::equal(shownStyles.begin(), shownStyles.end(), allStyles.begin(),
                           [](const MasterStyle::StyleTypeRow& a, const MasterStyle::StyleTypeRow& b) {
                               return std::string(a.styleType) == b.styleType;
                           }))
        << "the kiosk core's rows come after the others";
    std::set<std::string> kindStyleTypes;
    TouchPanelController touch;
    const QZTExport::ControllerExportQueries queries(touch.controller);

    for (int type = 0; type < WIDGETTYPE_COUNT; ++type) {
        const KindRow& row = rowOf(type);
        ASSERT_EQ(row.type, type) << "the rows follow the type numbers";
        const std::string id = widgetTypeIdOrEmpty(type);
        SCOPED_TRACE("widget type " + std::to_string(type) + " " + id);
        ASSERT_FALSE(id.empty()) << "the name table";

        const std::unique_ptr<WidgetDesign> design = WidgetDesignFactory::create(type);
        ASSERT_NE(design, nullptr) << "the design record";
        EXPECT_EQ(design->widgetType(), type);
        EXPECT_NE(WidgetTest::xmlOf(WidgetInfo(type)).find("<Design"), std::string::npos)
            << "the record writes its design";

        IWidgetFactory* factory = exactWidgetFactory(id);
        ASSERT_NE(factory, nullptr) << "the factory registry";
        const DictionaryType defaults = factory->defaultProperties(0);
        EXPECT_EQ(widgetTypeOf(defaults), id);
        const std::unique_ptr<WidgetInfo> record = factory->toWidgetInfo(defaults);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->WidgetType, type) << "the factory's record";

        for (const std::string& styleType : styleTypesOf(defaults)) {
            kindStyleTypes.insert(styleType);
            EXPECT_TRUE(hasRow(allStyles, styleType)) << "the master style " << styleType;
            EXPECT_EQ(hasRow(shownStyles, styleType), !row.kioskCoreOnly)
                << "the master style the kiosk shows " << styleType;
        }

        EXPECT_EQ(touch.controller.isWidgetTypeSupported(id), row.touchPanel) << "the touch-panel support set";
        EXPECT_EQ(touch.controller.getEffectiveWidgetType(id), widgetTypeIdOrEmpty(row.touchPanelShowsAs));
        EXPECT_EQ(QZTExport::exportWidget(WidgetInfo(type), queries) != nullptr, row.exported)
            << "the touch-panel export";
        // What a touch panel takes, the export carries, as itself or as the
        // kind the touch panel shows it as.
        if (row.touchPanel) {
            EXPECT_TRUE(row.exported || rowOf(row.touchPanelShowsAs).exported);
        }
    }
    std::set<std::string> rowTypes;
    for (const MasterStyle::StyleTypeRow& style : allStyles) {
        EXPECT_TRUE(rowTypes.insert(style.styleType).second) << "a second row of " << style.styleType;
        EXPECT_EQ(kindStyleTypes.count(style.styleType), 1u) << "a master style row of no kind: " << style.styleType;
        EXPECT_TRUE(QFile::exists(QString::fromUtf8(style.icon))) << style.icon;
    }
}

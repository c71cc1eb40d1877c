/*
 * Builds a sample widget for each type number and checks that its design is kept by writing,
 * reading and cloning, and that it stands on the expected side of the parameter table and labels.
 * The round trip compares whole written texts, so a written value lost in reading shows as a
 * difference. The last test reads a widget list that holds a type number without a design.
 */
#include "Model/WidgetInfo.h"
#include "Model/WidgetsInfo.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A widget of the type with its typed records and a few values set.
WidgetInfo sampleWidget(int type)
{
    WidgetInfo widget(type);
    widget.Name = "widget " + std::to_string(type);
    widget.Group = "group";
    widget.Top = 10 + type;
    widget.Left = -type;
    widget.ZOrder = type;
    widget.Visible = true;
    if (widget.Parameter) {
        widget.Parameter->slot(2).DeviceId = 0xC0A80000u + static_cast<unsigned>(type);
        widget.Parameter->slot(2).ParameterId = "Param" + std::to_string(type);
    }
    if (widget.Label)
        widget.Label->Text = "label";
    return widget;
}

TEST(WidgetDesigns, EveryWidgetTypeHasADesignThatSurvivesARoundTrip)
{
    for (int type = 0; type < WIDGETTYPE_COUNT; ++type) {
        const WidgetInfo widget = sampleWidget(type);
        ASSERT_NE(widget.design(), nullptr) << type;
        EXPECT_EQ(widget.design()->widgetType(), type);

        const std::string text = writeRecord(widget, "Widget");
        const WidgetInfo read = readRecord<WidgetInfo>(text);
        ASSERT_NE(read.design(), nullptr) << type;
        EXPECT_EQ(writeRecord(read, "Widget"), text) << type;
        EXPECT_EQ(writeRecord(*widget.clone(), "Widget"), text) << "clone of type " << type;
    }
}

// The kinds whose file holds the design after the parameter table and the
// labels; every other kind writes it before them.
const std::set<int> designLast = {WIDGETTYPE_SHAPE, WIDGETTYPE_LINE, WIDGETTYPE_IMAGE, WIDGETTYPE_VALUE,
                                  WIDGETTYPE_LINEEDIT};

TEST(WidgetDesigns, DesignPrecedesParametersExceptForTheListedKinds)
{
    for (int type = 0; type < WIDGETTYPE_COUNT; ++type) {
        const std::string text = writeRecord(sampleWidget(type), "Widget");
        const std::size_t design = text.find("<Design");
        // A missing tag gives npos, the largest size_t, so min picks whichever tag is present and
        // yields npos only when both are absent.
        const std::size_t records = std::min(text.find("<Parameter>"), text.find("<Label"));
        if (records == std::string::npos)
            continue; // shape, line and image carry no parameter or label
        EXPECT_EQ(design > records, designLast.count(type) == 1) << type;
    }
}

TEST(WidgetDesigns, APageWithAnUnknownWidgetTypeStillReads)
{
    WidgetsInfo widgets;
    widgets.append(std::make_unique<WidgetInfo>(sampleWidget(WIDGETTYPE_SLIDER)));
    std::string text = writeRecord(widgets, "Widgets");
    // The space in the search text keeps it from matching the "<Widgets" root. The slice runs to
    // the end of the text, so it includes the closing "</Widgets>", which is cut off again before
    // the insert.
    const std::string slider = text.substr(text.find("<Widget "));
    std::string unknown = slider;
    // 14 is the length of the replaced text, WidgetType="4" with its quotes.
    unknown.replace(unknown.find("WidgetType=\"4\""), 14, "WidgetType=\"31\"");
    text.insert(text.find("<Widget "), unknown.substr(0, unknown.size() - std::string("</Widgets>").size()));

    const WidgetsInfo read = readRecord<WidgetsInfo>(text);
    ASSERT_EQ(read.count(), 2u);
    EXPECT_EQ(read.getWidgetInfo(0)->WidgetType, 31);
    EXPECT_EQ(read.getWidgetInfo(0)->design(), nullptr);
    EXPECT_NE(read.getWidgetInfo(1)->design(), nullptr);
}

} // namespace

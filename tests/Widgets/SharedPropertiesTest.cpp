// The widgets of a page share their kind's table of property values: each
// keeps only its own values, a write stays with the widget written, and what
// a widget writes back into a project record is the same as without sharing.
#include "RecordXml.h"
#include "WidgetTestSupport.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/EQZCWidgetType.h"
#include "Model/WidgetInfo.h"
#include "Model/WidgetsInfo.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/WidgetConverterServices.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace WidgetTest;

namespace {

// Fills a page with two records of each widget kind, converts it to dictionaries and checks that a
// pair shares one table through building, writing back and changing a value. The tests rely on the
// order of the page: entries 2n and 2n + 1 are of kind n, and entry 2n + 2 starts the next kind.
// The number passed in gives the two records of a pair different names and positions, so they have
// values of their own beside the shared ones.
std::unique_ptr<WidgetInfo> record(int type, int number)
{
    auto widget = std::make_unique<WidgetInfo>(type);
    widget->Name = "W" + std::to_string(number);
    widget->Visible = true;
    widget->Left = 10 * number;
    widget->Top = 5 * number;
    widget->Width = 80;
    widget->Height = 40;
    return widget;
}

// Counts shared and own keys alike, as the total to set against unsharedKeyCount.
std::size_t keyCount(const DictionaryType& dictionary)
{
    std::size_t count = 0;
    dictionary.forEachFirstValue([&count](DictionaryType::Key, const boost::any&) { ++count; });
    return count;
}

// gtest builds the fixture anew for each test, so a write in one test does not reach the
// dictionaries of another.
class SharedProperties : public ::testing::Test
{
protected:
    SharedProperties()
    {
        WidgetConverterServices::install();
        // Kind 3, for example, gets records 6 and 7, which land at the same indexes of the page
        // and of the dictionary list.
        for (int type = 0; type < WIDGETTYPE_COUNT; ++type) {
            page.append(record(type, 2 * type));
            page.append(record(type, 2 * type + 1));
        }
        dictionaries = widgetsToDictionaryList(0, &page);
    }

    RecordingControllerLink link;
    WidgetsInfo page;
    DictionaryTypeList dictionaries;
};

// Two widgets of every kind, built the way a page builds them.
TEST_F(SharedProperties, WidgetsOfAKindShareOneTableAndHoldOnlyTheirOwnValues)
{
    // A record lost in the conversion would shift the pairs, and the loop would compare different
    // kinds.
    ASSERT_EQ(dictionaries.size(), page.count());
    std::size_t unshared = 0;
    std::size_t keys = 0;
    for (std::size_t i = 0; i + 1 < dictionaries.size(); i += 2) {
        const std::string kind = widgetTypeOf(dictionaries[i]);
        EXPECT_TRUE(dictionaries[i].sharesTableWith(dictionaries[i + 1])) << kind;
        // The last pair has no following kind to compare with.
        if (i + 2 < dictionaries.size()) {
            EXPECT_FALSE(dictionaries[i].sharesTableWith(dictionaries[i + 2])) << kind << ": one table per kind";
        }
        // Sharing must also survive the building of the widgets, so it is checked again on the
        // properties they give back.
        const auto first = createWidget(dictionaries[i], true);
        const auto second = createWidget(dictionaries[i + 1], true);
        ASSERT_TRUE(first && second) << kind;
        const DictionaryType properties = first->getProperties();
        EXPECT_TRUE(properties.sharesTableWith(second->getProperties())) << kind;
        // At least one key must still come from the shared table.
        EXPECT_LT(properties.unsharedKeyCount(), keyCount(properties)) << kind;
        unshared += properties.unsharedKeyCount();
        keys += keyCount(properties);
    }
    // Summed over the first widget of each pair, the own values must be fewer than half: 49 of 100
    // pass, 50 do not.
    EXPECT_LT(unshared * 2, keys) << "most values of a page are its kinds' defaults";
}

// What each widget gives back for the project file is what the same widget
// built from an unshared dictionary gives back.
TEST_F(SharedProperties, RecordsWrittenBackAreTheSameAsWithoutSharing)
{
    for (std::size_t i = 0; i < dictionaries.size(); ++i) {
        const WidgetInfo& original = *page.getWidgetInfo(i);
        const std::string typeId = widgetTypeIdOrEmpty(original.WidgetType);
        // Converting the record alone through its kind's factory gives the dictionary without a
        // shared table.
        const DictionaryType unshared = exactWidgetFactory(typeId)->fromWidgetInfo(0, original);
        // A dictionary compared with itself reports no sharing only when it has no shared table,
        // so this proves that the plain side of the comparison really is unshared.
        ASSERT_FALSE(unshared.sharesTableWith(unshared));
        const auto plainWidget = createWidget(unshared, true);
        const auto sharedWidget = createWidget(dictionaries[i], true);
        ASSERT_TRUE(plainWidget && sharedWidget) << typeId;
        const auto plainRecord = propertiesToWidgetInfo(plainWidget->getProperties());
        const auto sharedRecord = propertiesToWidgetInfo(sharedWidget->getProperties());
        ASSERT_TRUE(plainRecord && sharedRecord) << typeId;
        // Comparing the written XML covers each attribute and child the record writes, without
        // naming them here.
        EXPECT_EQ(xmlOf(*sharedRecord), xmlOf(*plainRecord)) << typeId;
    }
}

// A write to a value the widgets of a kind share changes that widget only.
TEST_F(SharedProperties, AWriteStaysWithTheWidgetWritten)
{
    for (std::size_t i = 0; i + 1 < dictionaries.size(); i += 2) {
        const auto written = createWidget(dictionaries[i], true);
        const auto other = createWidget(dictionaries[i + 1], true);
        ASSERT_TRUE(written && other);
        const std::string kind = widgetTypeOf(dictionaries[i]);
        // Taken before the write, to compare the untouched widget's whole content afterwards.
        const DictionaryType before = other->getProperties();
        const std::size_t unshared = written->getProperties().unsharedKeyCount();
        ASSERT_TRUE(before.contains(WIDGET_GENERAL_GROUP)) << kind;
        const std::string group = anyCastStringOrEmpty(before.get(WIDGET_GENERAL_GROUP));
        // Appending to the old value makes the new one differ from it whatever the default is,
        // even an empty text.
        written->propertyChanged(WIDGET_GENERAL_GROUP, 0, group + "moved");
        EXPECT_EQ(anyCastStringOrEmpty(written->getProperties().get(WIDGET_GENERAL_GROUP)), group + "moved") << kind;
        // Exactly one more own key shows that the group came from the table before; had the widget
        // already held its own, the count would stay the same.
        EXPECT_EQ(written->getProperties().unsharedKeyCount(), unshared + 1) << kind << ": the group was shared";
        EXPECT_TRUE(other->getProperties().sameContent(before)) << kind;
        // The dictionary the other widget was built from must keep the old group too, as it uses
        // the same table.
        EXPECT_EQ(anyCastStringOrEmpty(dictionaries[i + 1].get(WIDGET_GENERAL_GROUP)), group) << kind;
    }
}

} // namespace

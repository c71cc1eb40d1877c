/*
 * Checks the demo folder of device-model files by loading it and querying the models. The folder
 * is loaded once for the suite, and the outcome and printed output are kept, so one test judges
 * the load while the others look up models in the same manager. Some tests run over every listed
 * model and hold its entries to common rules, above all that a node's channel and its internal key
 * translate into each other. The rest pin sample values of the two DAZ models, where node channels
 * count from 1 and key indexes from 0.
 */
#include "DeviceSpec/CParamChannelTable.h"
#include "DeviceSpec/CParamValueTable.h"
#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/SubController.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using Device::CSpec;
using Device::CSpecManager;
using Device::InternalParamKey;
using Device::PropertyTree;
using Device::PublicParamKey;
using Device::SpecEntry;
using Device::TextList;

namespace {

class DemoFolderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_manager = new CSpecManager(KIOSK_DEMO_SPEC_FOLDER);
        // The lambda stores the result of the load while outputOf returns what it printed. Nothing
        // is judged here; LoadsSilently does that, so a bad load is reported under a test's name.
        s_output = SpecTest::outputOf([] { s_loaded = s_manager->loadAll(); });
    }
    // The pointer is cleared after the delete, so nothing that runs later can pick up the freed
    // manager.
    static void TearDownTestSuite()
    {
        delete s_manager;
        s_manager = nullptr;
    }

    // The reference belongs to the manager and ends with the suite. An unknown name throws, which
    // GoogleTest turns into a failure of the test that asked.
    static const CSpec& spec(const std::string& model)
    {
        const CSpec* found = s_manager->findSpec(model);
        if (!found)
            throw std::runtime_error("the demo folder has no model " + model);
        return *found;
    }

    // Calls `visit` with every parameter, meter and snapshot entry of a model.
    template <typename Visit>
    static void forEachEntry(const CSpec& model, Visit visit)
    {
        // Other members of the device element are skipped, so the rules for entries do not reach
        // them. A new kind of section has to be named here to be checked.
        for (const auto& member : model.tree().get_child("device"))
            if (member.first == "parameter" || member.first == "meter" || member.first == "snapshot")
                for (const auto& element : member.second)
                    visit(SpecEntry(&element.second));
    }

    // Shared by the suite's tests and null before and after its run.
    static CSpecManager* s_manager;
    static std::string s_output;
    static bool s_loaded;
};

CSpecManager* DemoFolderTest::s_manager = nullptr;
std::string DemoFolderTest::s_output;
bool DemoFolderTest::s_loaded = false;

// The two DAZ models, whose values are checked in more detail than those of kFamilyModels.
const char* const kModels[] = {"DZM-16", "DZR-8"};

struct FamilyModel
{
    const char* model;
    int family; // the family number of the controller's model table
    const char* classify;
};

// One model for every device family beside the DAZ ones. Family numbers:
// QRV 0, QJW 1, KXC 6, KNC 7, VOV 8, ZK 12, IDKS 13, ZGN 14, ZKWAP 16.
const FamilyModel kFamilyModels[] = {
    {"QRM-4", 0, "Player"},   {"QJX-2", 1, "Player"},           {"ZGE-1", 14, "Player"},
    {"KXR-5", 6, "Receiver"}, {"KNR-3", 7, "Receiver"},         {"VVS-84", 8, "Video Switchers"},
    {"IDS-82", 13, "Video Switchers"}, {"ZKC-1", 12, "Conference"}, {"ZK-AP8", 16, "Conference"},
};

} // namespace

TEST_F(DemoFolderTest, LoadsSilently)
{
    EXPECT_TRUE(s_loaded);
    EXPECT_EQ(s_output, "");
    TextList classifies;
    s_manager->getClassifies(classifies);
    // The whole list is compared, so it must come in this order and name each class once, although
    // three of the models are players.
    EXPECT_EQ(classifies, (TextList{"Conference", "Mixer", "Player", "Processor", "Receiver", "Video Switchers"}));
    TextList mixers;
    s_manager->getModelsByClassify(mixers, "Mixer");
    EXPECT_EQ(mixers, TextList{"DZM-16"});
}

TEST_F(DemoFolderTest, ModelsAreNamedAfterTheirFiles)
{
    for (const char* name : kModels) {
        const CSpec& model = spec(name);
        EXPECT_EQ(model.getUiModelName(), name);
        EXPECT_EQ(model.getCheckModelName(), name);
        EXPECT_EQ(model.getClassName(), "DAZ");
        EXPECT_TRUE(model.hasAuto()) << name;
        EXPECT_EQ(model.getProtocol(), "DAZ") << name;
        EXPECT_GT(model.getDisplayOrder(), 0) << name;
    }
    // This compares pointers: both models must share one value table, and two equal copies would
    // fail.
    EXPECT_EQ(spec("DZM-16").valueTable(), spec("DZR-8").valueTable());
}

// Each family's class name gives the family number the controller builds
// its device with; the model reports itself under its own name.
TEST_F(DemoFolderTest, EveryFamilyHasAModel)
{
    const SubController models(*s_manager->getExtract());
    for (const FamilyModel& row : kFamilyModels) {
        ASSERT_NE(s_manager->findSpec(row.model), nullptr) << row.model;
        EXPECT_EQ(models.getProtocolFamily(row.model), row.family) << row.model;
        EXPECT_EQ(models.getCheckModelName(row.model), row.model) << "the name the device reports";
        TextList grouped;
        models.getModelsByClassify(grouped, row.classify);
        EXPECT_NE(std::find(grouped.begin(), grouped.end(), row.model), grouped.end()) << row.model;
    }
}

TEST_F(DemoFolderTest, EveryEntryIsComplete)
{
    // "Event": a player, list or call record the device reports as a whole.
    const std::set<std::string> commForms{"Parameter", "Meter", "Recall", "Recall_ex", "Store_ex", "Event"};
    // Eleven names in all: the two DAZ models and the nine of kFamilyModels.
    std::vector<std::string> names(std::begin(kModels), std::end(kModels));
    for (const FamilyModel& row : kFamilyModels)
        names.push_back(row.model);
    for (const std::string& name : names) {
        const CSpec& model = spec(name);
        forEachEntry(model, [&](const SpecEntry& entry) {
            const std::string id = entry.text("identifier");
            const std::string node = entry.text("node");
            EXPECT_FALSE(id.empty()) << name;
            EXPECT_FALSE(node.empty()) << name << " " << id;
            EXPECT_FALSE(entry.text("behavior").empty()) << name << " " << id;
            // Only the "Recall" form may go without an address; "Recall_ex" counts as another form
            // and needs one.
            EXPECT_FALSE(entry.text("address").empty() && entry.text("comm-form") != "Recall") << name << " " << id;
            EXPECT_EQ(commForms.count(entry.text("comm-form")), 1u) << name << " " << id;
            if (entry.text("comm-form") == "Meter") {
                EXPECT_TRUE(entry.flagIsOne("readonly")) << name << " " << id;
            }
            // Values go through a table; texts and whole records need none.
            if (entry.text("comm-form") != "Event" && entry.text("behavior") != "Text") {
                EXPECT_TRUE(model.valueTable()->hasEntry(entry.text("table"))) << name << " " << id;
            }
            for (const char* axis : {"channel_xcount", "channel_ycount"}) {
                const std::string labels = entry.text(axis);
                // An axis may have no label table, but one that it names must exist.
                EXPECT_TRUE(labels.empty() || model.channelTable()->hasTable(labels)) << name << " " << id;
            }

            // The node's first and last channels lead to this entry and back.
            const std::int32_t first = model.getChannelXStartByNode(node);
            // Both ends count: 16 channels from 1 end at 1 + 16 - 1 = 16. For a node with a single
            // channel, first equals last and the same channel is checked twice.
            const std::int32_t last = first + model.getChannelXNumByNode(node) - 1;
            const std::int32_t y = model.getChannelYStartByNode(node);
            for (const std::int32_t channel : {first, last}) {
                const PublicParamKey nodeKey{node, channel, y, ""};
                // Goes from the node's channel to the internal key and back, so the two
                // translations must undo each other.
                const InternalParamKey key = model.toInternalKey(nodeKey);
                EXPECT_EQ(key.identifier, id) << name << " " << node;
                EXPECT_EQ(model.getNode(key), node) << name << " " << id;
                EXPECT_EQ(model.toNodeKey(key), nodeKey) << name << " " << id;
            }
        });
    }
}

TEST_F(DemoFolderTest, MixerInputs)
{
    const CSpec& mixer = spec("DZM-16");
    // Node channel 3 becomes index 2 in the internal key.
    const InternalParamKey level = mixer.toInternalKey({"Input::Channel::Level", 3, -1, ""});
    EXPECT_EQ(level, InternalParamKey("InCh.Level", 2, -1, ""));
    EXPECT_EQ(mixer.getCommForm(level), "Parameter");
    EXPECT_EQ(mixer.getTableMeans(level), "Input");
    // A value between the table's entries takes one of them: -12 reads "-10.0dB" and 3 reads
    // "5.0dB". A value beyond the range stops at its end, so -100 gives "-infdB" and 20 gives
    // "10.0dB".
    const struct
    {
        const char* value;
        const char* text;
    } levels[] = {{"-12", "-10.0dB"}, {"3", "5.0dB"}, {"-100", "-infdB"}, {"-inf", "-infdB"}, {"20", "10.0dB"}};
    for (const auto& c : levels)
        EXPECT_EQ(mixer.translateValue(level, c.value), c.text) << c.value;
    EXPECT_EQ(mixer.findContactValueAt(level, 9), 0);
    // A position without a value gives an empty optional, which keeps it apart from the real 0 at
    // position 9.
    EXPECT_EQ(mixer.findContactValueAt(level, 12), std::nullopt);

    TextList labels;
    mixer.getChannelXCountNamesByNode(labels, "Input::Channel::On");
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels.front(), "In 1");
    EXPECT_EQ(labels.back(), "In 16");
    EXPECT_TRUE(mixer.isReadOnly(mixer.toInternalKey({"Meter::Input", 1, -1, ""})));

    PropertyTree tree;
    mixer.getAppearanceTree(tree);
    // The dots lead down the tree level by level, and the leaf holds the node's name written with
    // "::".
    EXPECT_EQ(tree.get<std::string>("Input.Channel.On"), "Input::Channel::On");
}

TEST_F(DemoFolderTest, ProcessorOutputsAndScenes)
{
    const CSpec& processor = spec("DZR-8");
    const InternalParamKey level = processor.toInternalKey({"Output::Channel::Level", 1, -1, ""});
    // The text is the table's entry with the unit behind it, so "Mute" and "dB" join to "MutedB".
    // Here -40 falls to the muted entry and 3 stops at "0.0dB".
    const struct
    {
        const char* value;
        const char* text;
    } levels[] = {{"-6", "-6.0dB"}, {"-7", "-6.0dB"}, {"-40", "MutedB"}, {"Mute", "MutedB"}, {"3", "0.0dB"}};
    for (const auto& c : levels)
        EXPECT_EQ(processor.translateValue(level, c.value), c.text) << c.value;

    const InternalParamKey delay = processor.toInternalKey({"Output::Channel::Delay", 8, -1, ""});
    EXPECT_EQ(delay, InternalParamKey("Out.Delay", 7, -1, ""));
    EXPECT_EQ(processor.getContactValues(delay).size(), 10001u);
    EXPECT_EQ(processor.translateValue(delay, "1.5"), "1.50ms");
    // The input may carry its unit; "1.5" and "1.5ms" must read the same.
    EXPECT_EQ(processor.translateValue(delay, "1.5ms"), "1.50ms");

    const InternalParamKey recall = processor.toInternalKey({"Scene::Recall", 2, -1, ""});
    EXPECT_EQ(processor.getCommForm(recall), "Recall_ex");
    EXPECT_EQ(processor.getAddress(recall), "scene");
    EXPECT_EQ(processor.getCommFormByNode("Preset::Recall"), "Recall");
    // The node has no channel count of its own, yet the key above is still made for scene number
    // 2.
    EXPECT_FALSE(processor.hasChannelXCountByNode("Scene::Recall"));
}

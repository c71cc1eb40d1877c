#include "DeviceSpec/CParamChannelTable.h"
#include "DeviceSpec/CParamValueTable.h"
#include "DeviceSpec/CSpecManager.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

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
        s_output = SpecTest::outputOf([] { s_loaded = s_manager->loadAll(); });
    }
    static void TearDownTestSuite()
    {
        delete s_manager;
        s_manager = nullptr;
    }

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
        for (const auto& member : model.tree().get_child("device"))
            if (member.first == "parameter" || member.first == "meter" || member.first == "snapshot")
                for (const auto& element : member.second)
                    visit(SpecEntry(&element.second));
    }

    static CSpecManager* s_manager;
    static std::string s_output;
    static bool s_loaded;
};

CSpecManager* DemoFolderTest::s_manager = nullptr;
std::string DemoFolderTest::s_output;
bool DemoFolderTest::s_loaded = false;

const char* const kModels[] = {"DZM-16", "DZR-8"};

} // namespace

TEST_F(DemoFolderTest, LoadsSilently)
{
    EXPECT_TRUE(s_loaded);
    EXPECT_EQ(s_output, "");
    TextList classifies;
    s_manager->getClassifies(classifies);
    EXPECT_EQ(classifies, (TextList{"Mixer", "Processor"}));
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
    EXPECT_EQ(spec("DZM-16").valueTable(), spec("DZR-8").valueTable());
}

TEST_F(DemoFolderTest, EveryEntryIsComplete)
{
    const std::set<std::string> commForms{"Parameter", "Meter", "Recall", "Recall_ex", "Store_ex"};
    for (const char* name : kModels) {
        const CSpec& model = spec(name);
        forEachEntry(model, [&](const SpecEntry& entry) {
            const std::string id = entry.text("identifier");
            const std::string node = entry.text("node");
            EXPECT_FALSE(id.empty()) << name;
            EXPECT_FALSE(node.empty()) << name << " " << id;
            EXPECT_FALSE(entry.text("behavior").empty()) << name << " " << id;
            EXPECT_EQ(commForms.count(entry.text("comm-form")), 1u) << name << " " << id;
            EXPECT_EQ(entry.text("comm-form") == "Meter", entry.flagIsOne("readonly")) << name << " " << id;
            EXPECT_TRUE(model.valueTable()->hasEntry(entry.text("table"))) << name << " " << id;
            const std::string labels = entry.text("channel_xcount");
            EXPECT_TRUE(labels.empty() || model.channelTable()->hasTable(labels)) << name << " " << id;

            // The node's first and last channels lead to this entry and back.
            const std::int32_t first = model.getChannelXStartByNode(node);
            const std::int32_t last = first + model.getChannelXNumByNode(node) - 1;
            for (const std::int32_t channel : {first, last}) {
                const PublicParamKey nodeKey{node, channel, -1, ""};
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
    const InternalParamKey level = mixer.toInternalKey({"Input::Channel::Level", 3, -1, ""});
    EXPECT_EQ(level, InternalParamKey("InCh.Level", 2, -1, ""));
    EXPECT_EQ(mixer.getCommForm(level), "Parameter");
    EXPECT_EQ(mixer.getTableMeans(level), "Input");
    const struct
    {
        const char* value;
        const char* text;
    } levels[] = {{"-12", "-10.0dB"}, {"3", "5.0dB"}, {"-100", "-infdB"}, {"-inf", "-infdB"}, {"20", "10.0dB"}};
    for (const auto& c : levels)
        EXPECT_EQ(mixer.translateValue(level, c.value), c.text) << c.value;
    EXPECT_EQ(mixer.findContactValueAt(level, 9), 0);
    EXPECT_EQ(mixer.findContactValueAt(level, 12), std::nullopt);

    TextList labels;
    mixer.getChannelXCountNamesByNode(labels, "Input::Channel::On");
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels.front(), "In 1");
    EXPECT_EQ(labels.back(), "In 16");
    EXPECT_TRUE(mixer.isReadOnly(mixer.toInternalKey({"Meter::Input", 1, -1, ""})));

    PropertyTree tree;
    mixer.getAppearanceTree(tree);
    EXPECT_EQ(tree.get<std::string>("Input.Channel.On"), "Input::Channel::On");
}

TEST_F(DemoFolderTest, ProcessorOutputsAndScenes)
{
    const CSpec& processor = spec("DZR-8");
    const InternalParamKey level = processor.toInternalKey({"Output::Channel::Level", 1, -1, ""});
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
    EXPECT_EQ(processor.translateValue(delay, "1.5ms"), "1.50ms");

    const InternalParamKey recall = processor.toInternalKey({"Scene::Recall", 2, -1, ""});
    EXPECT_EQ(processor.getCommForm(recall), "Recall_ex");
    EXPECT_EQ(processor.getAddress(recall), "scene");
    EXPECT_EQ(processor.getCommFormByNode("Preset::Recall"), "Recall");
    EXPECT_FALSE(processor.hasChannelXCountByNode("Scene::Recall"));
}

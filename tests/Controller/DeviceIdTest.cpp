/*
 * Pins down the numeric device id from three sides: how text becomes an id, how an id is
 * classified and split, and how the controller uses it. The table-driven suites call static
 * functions and need no controller, except the one that combines model and unit text, which loads
 * a small specification from a folder shared by its rows. The later tests drive a controller from
 * a rig: one feeds it connection records and reads back the status list, another changes an id in
 * a project and follows it through the references. In the conversions from text, an id of 0 stands
 * for refused input.
 */
#include "Controller/PackedDeviceId.h"
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/DeviceSpec/SpecTestSupport.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;
using TRLN_Communications::ReceiveData;

// One address text and the id it must give, where 0 means that the text is refused.
struct AddressCase
{
    const char* text;
    std::uint32_t id;
};

class ParseAddressTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(ParseAddressTest, ReadsUnicastAddressesOnly)
{
    EXPECT_EQ(QZCController::parseIPAddress(GetParam().text), GetParam().id) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseAddressTest,
                         ::testing::Values(AddressCase{"192.168.0.10", 0xC0A8000Au}, AddressCase{"1.0.0.0", 0x01000000u},
                                           AddressCase{"223.255.255.255", 0xDFFFFFFFu},
                                           AddressCase{"010.1.2.3", 0x0A010203u}, AddressCase{"0.1.2.3", 0},
                                           AddressCase{"224.0.0.1", 0}, AddressCase{"192.168.0", 0},
                                           AddressCase{" 192.168.0.10", 0}, AddressCase{"192.168.0.300", 0},
                                           AddressCase{"192.168.0.1000", 0}, AddressCase{"192.168.0.10.", 0},
                                           AddressCase{"192..0.10", 0}, AddressCase{"a.b.c.d", 0},
                                           AddressCase{"", 0}));

struct IdCase
{
    std::uint32_t id;
    // Empty for the rows below 0x01000000, which have no address form. 0xE0000001 still gets its
    // dotted text although its classification is 2, so a non-empty text does not prove a usable
    // address.
    const char* unitIdText; // getUnitIdText
    // In the rows, 0 goes with non-zero ids up to 0xFFFFFF, 1 with 0x01000000 to 0xDFFFFFFF, and 2
    // with the id 0 and the ids from 0xE0000001 up.
    int classification;     // classifyUnitId
    // Not the same test as classification 1: 0xDFFFFFFF is classified 1 and yet is no manual-IP
    // id.
    bool manualIp;          // isManualIpDeviceId
    // The width depends on the higher bits. 0xFFFF has nothing above bit 15 and keeps 8 bits,
    // giving 0xFF, while 0xFFFFFF keeps 16 and gives 0xFFFF.
    std::uint32_t low16;    // getUnitIdLow16
};

class IdTest : public ::testing::TestWithParam<IdCase>
{
};

TEST_P(IdTest, TextsAndRangesOfAnId)
{
    const IdCase& c = GetParam();
    EXPECT_EQ(QZCController::getUnitIdText(c.id), c.unitIdText);
    EXPECT_EQ(QZCController::classifyUnitId(c.id), c.classification);
    EXPECT_EQ(QZCController::isManualIpDeviceId(c.id), c.manualIp);
    EXPECT_EQ(QZCController::getUnitIdLow16(c.id), c.low16);
}

INSTANTIATE_TEST_SUITE_P(Ids, IdTest,
                         ::testing::Values(IdCase{0, "", 2, false, 0}, IdCase{0xFFFF, "", 0, false, 0xFF},
                                           IdCase{0x305, "", 0, false, 0x05}, IdCase{0x5001A, "", 0, false, 0x001A},
                                           IdCase{0xFFFFFF, "", 0, false, 0xFFFF},
                                           IdCase{0x01000000, "1.0.0.0", 1, true, 0x00},
                                           IdCase{0xC0A8000A, "192.168.0.10", 1, true, 0x0A},
                                           IdCase{0xDFFFFFFF, "223.255.255.255", 1, false, 0xFFFF},
                                           IdCase{0xE0000001, "224.0.0.1", 2, false, 0x01},
                                           IdCase{0xF0000000, "", 2, false, 0x00}));

TEST(PackedDeviceId, BitTests)
{
    // In 0x305 the low byte 05 is the unit and the 3 above it is the model index. Clearing the
    // index in 0x10305 leaves bit 16 alone and gives 0x10005.
    EXPECT_EQ(PackedDeviceId::unitIdOfPackedId(0x305), 0x05u);
    EXPECT_EQ(PackedDeviceId::clearModelIndex(0x10305), 0x10005u);
    EXPECT_TRUE(PackedDeviceId::isZeroId(0));
    EXPECT_TRUE(PackedDeviceId::hasNoModelBits(0x5));
    EXPECT_FALSE(PackedDeviceId::hasNoModelBits(0x305));
    // The KSDP model bits lie above the index byte, so 0x305 has none of them, although the check
    // for model bits in general finds its 3. Bit 16 in 0x10005 does count.
    EXPECT_TRUE(PackedDeviceId::hasNoKsdpModelBits(0x305));
    EXPECT_FALSE(PackedDeviceId::hasNoKsdpModelBits(0x10005));
}

// A model name, the unit text typed for it and the combined id, with 0 for a refused pair.
struct MakeIdCase
{
    const char* model;
    const char* text;
    std::uint32_t id;
};

// Models: one with the model number 5 for synthesized ids, one of the
// indexed models (index 2) and one plain model.
class MakeDeviceIdTest : public ::testing::TestWithParam<MakeIdCase>
{
protected:
    // Runs once before the first row, so the rows share one folder and must not change its files.
    static void SetUpTestSuite()
    {
        s_folder = new SpecTest::SpecFolder();
        // Builds the smallest model description the rows need; a number of 0 marks a model without
        // a number for synthesized ids.
        const auto model = [](const std::string& name, int number) {
            return R"({"device": {"model": {"category": "DZ", "classify": "Test", "ui-model-name": ")" + name
                   + R"(", "model-no-for-synthesizing": )" + std::to_string(number) + "}}}";
        };
        s_folder->write("SYN-5.json", model("SYN-5", 5));
        s_folder->write("QRV5-D.json", model("QRV5-D", 0));
        s_folder->write("PLAIN-1.json", model("PLAIN-1", 0));
        s_folder->writeTables("DZ");
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static SpecTest::SpecFolder* s_folder;
};

SpecTest::SpecFolder* MakeDeviceIdTest::s_folder = nullptr;

TEST_P(MakeDeviceIdTest, CombinesModelAndUnitId)
{
    const MakeIdCase& c = GetParam();
    Rig rig;
    rig.controller->setDeviceSpec(loadSpec(s_folder->path()));
    // Many rows expect 0, which a specification that failed to load could give as well. Checking
    // for the three models first keeps those rows meaningful.
    ASSERT_EQ(rig.controller->modelTable().size(), 3u);
    EXPECT_EQ(rig.controller->makeDeviceId(c.model, c.text), c.id) << c.model << " " << c.text;
    // Kind 0 reads the text as a unit id and must agree with makeDeviceId. Kind 2 gives 0 for the
    // same input, even where kind 0 accepts it.
    EXPECT_EQ(rig.controller->checkAddressText(c.model, c.text, 0), c.id);
    EXPECT_EQ(rig.controller->checkAddressText(c.model, c.text, 2), 0u);
}

// The text is read as hexadecimal. SYN-5 puts its number above 16 bits, so 5 and 1A give 0x5001A;
// QRV5-D puts its index above 8 bits, so 2 and 03 give 0x203; PLAIN-1 adds nothing. A leading
// blank and 0x are accepted and reading stops at the first other character, so 1Az counts as 1A,
// but a text without any digit, a negative one or 80000000 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, MakeDeviceIdTest,
    ::testing::Values(MakeIdCase{"SYN-5", "1A", 0x5001A}, MakeIdCase{"SYN-5", " 0x1f", 0x5001F},
                      MakeIdCase{"SYN-5", "1Az", 0x5001A}, MakeIdCase{"QRV5-D", "03", 0x203},
                      MakeIdCase{"PLAIN-1", "03", 0x3}, MakeIdCase{"UNKNOWN", "03", 0}, MakeIdCase{"SYN-5", "", 0},
                      MakeIdCase{"SYN-5", "zz", 0}, MakeIdCase{"SYN-5", "-1", 0},
                      MakeIdCase{"SYN-5", "80000000", 0}));

TEST(DeviceIds, AddressTextOfKindOneIsAnIPv4Address)
{
    Rig rig;
    // No specification is loaded here and "any" names no model, so the address alone decides the
    // result.
    EXPECT_EQ(rig.controller->checkAddressText("any", "192.168.0.10", 1), 0xC0A8000Au);
    EXPECT_EQ(rig.controller->checkAddressText("any", "224.0.0.1", 1), 0u);
}

class DeviceStatusListTest : public ::testing::Test
{
protected:
    DeviceStatusListTest()
    {
        controller().setDeviceSpec(loadSpec());
        controller().replaceProject(loopbackProject({{0x7F0A0B01u, "DZM-16"}, {0x7F0A0B02u, "DZR-8"}}), "", 1);
        controller().setMode(3);
        controller().startCommunication();
    }
    // The destructor body runs before m_rig is destroyed, so communication ends while the
    // controller still exists.
    ~DeviceStatusListTest() override { controller().terminateCommunication(true); }
    QZCController& controller() { return *m_rig.controller; }
    // Hands the controller a connection record directly, without a socket or a real device. The
    // record is a local and ends with this call.
    void connect(std::uint32_t id, const std::string& model)
    {
        ReceiveData record(id, "", ReceiveData::Connected, id, model);
        controller().onDeviceManagerEvent(&record);
    }
    // "id model state emergency" per entry.
    std::vector<std::string> list()
    {
        DictionaryTypeList entries;
        controller().getDeviceStatusList(entries);
        std::vector<std::string> texts;
        // An any_cast by value throws unless the stored type matches exactly, so this loop also
        // checks the types of the four entries it reads.
        for (const DictionaryType& entry : entries)
            texts.push_back(std::to_string(boost::any_cast<std::uint32_t>(entry.get(DEVICE_ID))) + " "
                            + boost::any_cast<std::string>(entry.get(DEVICE_MODELNAME)) + " "
                            + std::to_string(boost::any_cast<int>(entry.get(DEVICE_STATE)))
                            + (boost::any_cast<bool>(entry.get(DEVICE_ERROR)) ? " !" : ""));
        return texts;
    }
    Rig m_rig;
};

TEST_F(DeviceStatusListTest, ProjectDevicesThenFoundDevicesWithAnAutomaticIdRange)
{
    connect(0x7F0A0B01u, "DZM-16");
    connect(0x7F0A0B02u, "DZM-16");      // connected, but reports another model
    connect(0x10005u, "DZM-16");         // KSDP id of unit 5, in the model's range 01..0F
    connect(0x10020u, "DZM-16");         // unit 0x20, outside the range
    connect(0x7F0A0B03u, "DZM-16");      // a manual-IP device outside the project
    connect(0x20006u, "NOT-A-MODEL");    // no automatic range
    // State 3 is a project device connected as its own model, 2 a project device that is not, and
    // 1 a found device outside the project. Three of the six connections leave no entry of their
    // own.
    EXPECT_EQ(list(), (std::vector<std::string>{std::to_string(0x7F0A0B01u) + " DZM-16 3",
                                                std::to_string(0x7F0A0B02u) + " DZR-8 2",
                                                std::to_string(0x10005u) + " DZM-16 1"}));
    // An emergency sets the error flag without changing the state, and the empty model in the
    // record does not replace the listed one.
    TRLN_Communications::ReceiveData emergency(0x7F0A0B01u, "", ReceiveData::StatusEmergency, 0x7F0A0B01u, "");
    controller().onDeviceManagerEvent(&emergency);
    EXPECT_EQ(list().front(), std::to_string(0x7F0A0B01u) + " DZM-16 3 !");
}

// Editor role: a device gets a new id; every widget slot and the device order
// follow.
TEST(DeviceIds, ChangeDeviceIdUpdatesEveryReference)
{
    Rig rig(QZCController::kEditorApplication);
    QZCController& controller = *rig.controller;
    controller.replaceProject(ProjectFixture::threeControllers(), "", 1);
    CallLog log;
    // Writes each id change to the log as old id, new id and model, with the ids in decimal.
    class FileRecorder : public IFileObserver
    {
    public:
        explicit FileRecorder(CallLog& log)
            : m_log(log)
        {
        }
        void deviceIdChanged(std::uint32_t oldId, std::string, std::uint32_t newId, std::string model) override
        {
            m_log.add(std::to_string(oldId) + "->" + std::to_string(newId) + " " + model);
        }

    private:
        CallLog& m_log;
    } recorder(log);
    controller.addFileObserver(&recorder);

    // A multicast address and an id that the project does not hold are both refused, and neither
    // attempt may mark the project as modified.
    EXPECT_FALSE(controller.changeDeviceId(0x7F000002u, 1, "224.0.0.1"));
    EXPECT_FALSE(controller.changeDeviceId(0x12345u, 1, "10.0.0.9"));
    EXPECT_FALSE(controller.isModified());
    ASSERT_TRUE(controller.changeDeviceId(0x7F000002u, 1, "10.0.0.9"));
    EXPECT_TRUE(controller.isModified());
    EXPECT_TRUE(controller.isDeviceInProject(0x0A000009u));
    EXPECT_FALSE(controller.isDeviceInProject(0x7F000002u));
    EXPECT_TRUE(controller.isAddressInProject("DZM-16", "10.0.0.9", 1));
    EXPECT_TRUE(controller.isDeviceModel("DZM-16", 0x0A000009u));
    const ProjectConfig& config = *controller.project()->Config;
    EXPECT_EQ(config.Devices->DeviceOrder.front(), 0x0A000009u);
    const WidgetsInfo& widgets = *config.Controllers->findPanelInfo(3)->Pages->findPageInfo(10)->Widgets;
    EXPECT_EQ(widgets.getWidgetInfo(0)->Parameter->slot(0).DeviceId, 0x0A000009u);
    EXPECT_EQ(widgets.getWidgetInfo(1)->Parameter->slot(0).DeviceId, 0x0A000009u);
    // Comparing the whole log proves that there was one notification, 2130706434->167772169
    // DZM-16, and that the refused calls sent none.
    EXPECT_EQ(log.calls(), std::vector<std::string>{std::to_string(0x7F000002u) + "->" + std::to_string(0x0A000009u)
                                                    + " DZM-16"});
    // The recorder is declared after the rig and so destroyed before it; it has to be removed
    // while it still exists.
    controller.removeFileObserver(&recorder);
}

} // namespace

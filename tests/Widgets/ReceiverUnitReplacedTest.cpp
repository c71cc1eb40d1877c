// The demo's Receiver page against a KXC receiver unit on its own loopback
// address, through the real controller, when the unit at that address is
// replaced by one with fewer parts: what the new unit has no value for
// (a zone, or a source its zones share) shows as unavailable, as an
// offline device's widgets do, and is not shown live with the old unit's
// values; a page built afterwards is told the same; and a unit that has
// the part again shows its values.

#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Model/EQZCWidgetType.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/Slider.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "tests/Support/KxcUnitResponder.h"
#include "tests/Widgets/DemoPageOnDevsim.h"
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoWidgets.h"
#include "tools/devsim/HttpSimulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Unit = KxcUnitResponder::Unit;

const std::string kBase = "/KorvanExtendedControl/v1/";

// A change of a zone's state made at the unit itself.
void atTheUnit(KxcUnitResponder& unit, const std::string& zone, const std::string& request)
{
    unit.answer("GET", kBase + zone + "/" + request, std::string());
}

struct Replacement
{
    const char* name;
    Unit replacing;
    // The widgets the replacing unit has no value for; the others show it.
    std::vector<std::string> unavailable;
};

void PrintTo(const Replacement& replacement, std::ostream* out)
{
    *out << replacement.name;
}

// The Receiver page's widgets of the KXC receiver, and two of its tuner:
// the tuner's play information, and the main zone's tuner favourites, which
// is a recall and so never read.
class ReplacedReceiverOnThePage : public DemoPageOnDevsim, public ::testing::WithParamInterface<Replacement>
{
protected:
    static constexpr const char* kModel = "KXR-5";

    void SetUp() override
    {
        DemoPageOnDevsim::SetUp();
        if (HasFatalFailure())
            return;
        discovery.onLost = [this](std::uint32_t id) { facade->removeLostDevice(id); };
        facade->addDiscoveryObserver(&discovery);
    }
    void TearDown() override
    {
        if (facade)
            facade->removeDiscoveryObserver(&discovery);
        DemoPageOnDevsim::TearDown();
        if (receiver)
            receiver->stop();
        ::unsetenv(TRLN_Communications::DeviceFactory::kKxcPortVariable);
    }

    std::int32_t pageId() const override { return DemoProject::ReceiverPageId; }
    std::uint32_t demoDeviceId() const override { return DemoDevices::id(DemoDevices::KxcReceiver); }
    std::string deviceModel() const override { return kModel; }
    bool builds(const std::string& name) const override
    {
        for (const std::string& shown : allShown()) {
            if (name == shown)
                return true;
        }
        return false;
    }
    void startDevice(const std::string& address) override
    {
        devsim::SimulatorOptions options;
        options.address = address;
        options.port = 0;
        options.protocol = devsim::SimulatorProtocol::Kxc;
        options.productName = kModel;
        auto responder = std::make_unique<KxcUnitResponder>(kModel, Unit{});
        unit = responder.get();
        receiver = std::make_unique<devsim::HttpSimulator>(options, std::move(responder));
        ASSERT_TRUE(receiver->start()) << receiver->lastError();
        ::setenv(TRLN_Communications::DeviceFactory::kKxcPortVariable, std::to_string(receiver->port()).c_str(), 1);
    }
    // The receiver is the project's one device: once it is connected the
    // kiosk stops looking for devices, and it looks again at once when the
    // receiver is lost, as when its unit is swapped.
    void adjustProject(ProjectConfig& config) override
    {
        for (const std::uint32_t other : config.Devices->getDeviceOrder()) {
            if (other != demoDeviceId())
                config.Devices->removeDeviceInfo(other);
        }
        for (const auto& page : config.Controllers->panels.front()->Pages->pages) {
            if (page->PageId != pageId())
                continue;
            const std::uint32_t id = demoDeviceId();
            auto play = DemoWidgets::make(WIDGETTYPE_PLAYINFO, "Tuner Play Info", {660, 100, 340, 62},
                                          DemoWidgets::nextZOrder(*page));
            DemoWidgets::bind(*play, {id, "Tuner.PlayInfo", 0, -1, "@KXCTunerPlayInfo:"});
            page->Widgets->append(std::move(play));
            auto presets = DemoWidgets::make(WIDGETTYPE_RECALLBUTTON, "Main Tuner Presets", {660, 240, 150, 70},
                                             DemoWidgets::nextZOrder(*page));
            DemoWidgets::bind(*presets, {id, "Main.TunerPreset", 0, -1, "@KXCMainTunerPreset:"});
            page->Widgets->append(std::move(presets));
        }
    }

    static std::vector<std::string> allShown()
    {
        return {"Main Power", "Main Volume", "Zone 2 Power", "Zone 2 Volume", "Tuner Play Info", "Main Tuner Presets"};
    }

    int status(const std::string& name) { return widgetNamed<WidgetBase>(name).statusIndicator()->deviceStatus(); }
    bool atTop(const std::string& slider)
    {
        const Slider& fader = widgetNamed<Slider>(slider);
        return !fader.rangeValues().empty()
               && fader.currentIndex() == static_cast<int>(fader.rangeValues().size()) - 1;
    }
    // The widgets of `names` that do not show `wanted`, with what they show.
    std::string notShowing(const std::vector<std::string>& names, int wanted)
    {
        std::string wrong;
        for (const std::string& name : names) {
            if (status(name) != wanted)
                wrong += " " + name + " (" + std::to_string(status(name)) + ")";
        }
        return wrong;
    }
    std::vector<std::string> shownBy(const Replacement& replacement)
    {
        std::vector<std::string> shown;
        for (const std::string& name : allShown()) {
            if (std::find(replacement.unavailable.begin(), replacement.unavailable.end(), name)
                == replacement.unavailable.end())
                shown.push_back(name);
        }
        return shown;
    }
    // The unit at the address is switched off and another takes its place:
    // the connections to the old one end, the kiosk connects to the new one.
    void swap(const Unit& next)
    {
        unit->replace(next);
        receiver->dropConnections();
    }
    // The page built again, as a return to it builds it.
    void buildThePageAgain()
    {
        widgets.clear();
        facade->jumpToPage(DemoProject::ControllerId, pageId());
        ASSERT_FALSE(widgets.empty());
    }

    std::unique_ptr<devsim::HttpSimulator> receiver;
    KxcUnitResponder* unit = nullptr;
    ControllerTest::DiscoveryRecorder discovery;
};

TEST_P(ReplacedReceiverOnThePage, APartTheReplacingUnitLacksShowsUnavailableUntilAUnitHasItAgain)
{
    const Replacement& replacement = GetParam();
    const std::vector<std::string> shown = shownBy(replacement);
    Button& zone2Power = widgetNamed<Button>("Zone 2 Power");
    ASSERT_TRUE(eventually([&] {
        return notShowing(allShown(), StatusIndicator::Normal).empty() && zone2Power.touchState() == "OnReleased";
    })) << "the first unit, with every part, online:" << notShowing(allShown(), StatusIndicator::Normal);

    // Once the new unit's main volume shows, the kiosk has told the page
    // everything the new unit's connection told it first.
    swap(replacement.replacing);
    atTheUnit(*unit, "main", "setVolume?volume=161");
    ASSERT_TRUE(eventually([&] { return atTop("Main Volume"); })) << "the replacing unit's main volume";
    EXPECT_EQ(notShowing(replacement.unavailable, StatusIndicator::Offline), "")
        << "shown live after the unit at the address no longer has them";
    EXPECT_EQ(notShowing(shown, StatusIndicator::Normal), "");

    // A page built later reads its values: once the main volume shows, the
    // device's state was told to the new widgets before.
    buildThePageAgain();
    ASSERT_TRUE(eventually([&] { return atTop("Main Volume"); })) << "the page built again read the main volume";
    EXPECT_EQ(notShowing(replacement.unavailable, StatusIndicator::Offline), "")
        << "a page built later is told these are live";
    EXPECT_EQ(notShowing(shown, StatusIndicator::Normal), "");

    // The first unit back, zone 2 changed at the unit meanwhile.
    swap(Unit{});
    atTheUnit(*unit, "zone2", "setPower?power=standby");
    atTheUnit(*unit, "zone2", "setVolume?volume=161");
    Button& rebuiltZone2Power = widgetNamed<Button>("Zone 2 Power");
    EXPECT_TRUE(eventually([&] {
        return notShowing(allShown(), StatusIndicator::Normal).empty() && rebuiltZone2Power.touchState() == "OffReleased"
               && atTop("Zone 2 Volume");
    })) << "the unit with every part shows them again:" << notShowing(allShown(), StatusIndicator::Normal) << " "
        << rebuiltZone2Power.touchState();
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplacedReceiverOnThePage,
    ::testing::Values(Replacement{"WithoutZone2", Unit{1, {"cd", "tuner", "netusb"}}, {"Zone 2 Power", "Zone 2 Volume"}},
                      Replacement{"WithoutTuner", Unit{2, {"cd", "netusb"}}, {"Tuner Play Info", "Main Tuner Presets"}}),
    [](const ::testing::TestParamInfo<Replacement>& info) { return std::string(info.param.name); });

} // namespace

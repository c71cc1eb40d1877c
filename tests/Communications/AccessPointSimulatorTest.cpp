// The simulated wireless access point answers the battery level of every
// microphone slot the kiosk polls.

#include "tools/devsim/AccessPointBatteries.h"
#include "tools/devsim/ClientSession.h"
#include "tools/devsim/DeviceResponder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A device of the product in its normal run mode.
devsim::DeviceResponder::Settings settingsOf(const std::string& product)
{
    devsim::DeviceResponder::Settings settings;
    settings.productName = product;
    settings.runMode = "normal";
    return settings;
}

// The quoted level of one "OK gett <address> <slot> 0 "<level>"" reply.
int levelOf(const std::string& reply, const std::string& address)
{
    const std::string lead = "OK gett " + address + " ";
    EXPECT_EQ(reply.rfind(lead, 0), 0u) << reply;
    const auto open = reply.find('"');
    EXPECT_NE(open, std::string::npos) << reply;
    EXPECT_EQ(reply.back(), '"') << reply;
    const std::string digits = reply.substr(open + 1, reply.size() - open - 2);
    EXPECT_FALSE(digits.empty()) << reply;
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << reply;
    return std::atoi(digits.c_str());
}

TEST(AccessPointSimulator, AnswersAMixOfBatteryLevelsForEverySlotItPolls)
{
    const struct
    {
        const char* product;
        int slots;
    } cases[] = {{"ZK-AP8", 16}, {"ZK-AP16", 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        devsim::DeviceResponder responder(settingsOf(c.product));
        devsim::ClientSession session{devsim::MeterStream(100ms, 8), devsim::KmdpMeterStream(100ms, 8)};
        int low = 0;
        int lowAmongFirstEight = 0;
        int sufficient = 0;
        for (int slot = 0; slot < c.slots; ++slot) {
            const std::string key = std::string(devsim::AccessPointBatteries::kAddress) + " " + std::to_string(slot)
                + " 0";
            const auto replies = responder.answer("gett " + key, session, std::chrono::steady_clock::now()).replies;
            ASSERT_EQ(replies.size(), 1u);
            const int level = levelOf(replies.front(), key);
            EXPECT_LE(level, 100) << "slot " << slot;
            // A panel takes a level above 39 for a sufficient battery.
            ++(level > 39 ? sufficient : low);
            if (level <= 39 && slot < 8)
                ++lowAmongFirstEight;
        }
        // Most batteries are sufficient, a few are low, also among the
        // eight microphones a panel usually shows.
        EXPECT_GT(lowAmongFirstEight, 0);
        EXPECT_GT(sufficient, low);
    }
}

TEST(AccessPointSimulator, OtherProductsKeepTheirParametersUnset)
{
    devsim::DeviceResponder responder(settingsOf("DZM-16"));
    devsim::ClientSession session{devsim::MeterStream(100ms, 8), devsim::KmdpMeterStream(100ms, 8)};
    const std::string key = std::string(devsim::AccessPointBatteries::kAddress) + " 0 0";
    const auto replies = responder.answer("gett " + key, session, std::chrono::steady_clock::now()).replies;
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies.front(), "OK gett " + key + " \"0\"");
}

} // namespace

/*
 * Checks how a device registry files records by id range, what it refuses and how lookups behave
 * for absent records. Each test builds its own registry and hands it pointers to local records,
 * which are declared after the registry and stay in scope while it is queried.
 */
#include "Controller/Communications/Manager/DataManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using TRLN_Communications::DataManager;
using TRLN_Communications::DeviceData;

TEST(DataManager, RecordsGoToTheListOfTheirIdRange)
{
    DataManager registry;
    const DeviceData sdp("DZM-16", 5, false);
    const DeviceData manual("DZR-8", 0xC0A80001u, false); // 192.168.0.1
    // The id alone picks the list: 5, 0xC0A80001 and 0x10001 land in three different ones.
    const DeviceData ksdp("DZX-4", 0x10001u, true);
    EXPECT_TRUE(registry.addDeviceData(&sdp));
    EXPECT_TRUE(registry.addDeviceData(&manual));
    EXPECT_TRUE(registry.addDeviceData(&ksdp));
    // The combined list runs manual-IP, SDP, KSDP, although the SDP record was added first.
    EXPECT_EQ(registry.getAllRegisteredData(), (std::vector<std::uint32_t>{0xC0A80001u, 5, 0x10001u}));
    EXPECT_EQ(registry.getSDPDeviceIndex(5), 0);
    EXPECT_EQ(registry.getKSDPModelNameById(0x10001u), "DZX-4");
    EXPECT_TRUE(registry.getKSDPRcslById(0x10001u));
    EXPECT_FALSE(registry.getSDPRcslById(0x10001u));
    EXPECT_EQ(registry.getManualIPDeviceData(0)->modelName, "DZR-8");
}

TEST(DataManager, RefusesNullUnknownRangesAndDuplicates)
{
    DataManager registry;
    EXPECT_FALSE(registry.addDeviceData(nullptr));
    // Zero and ids from 0xE0000000 upwards, sampled at both ends, belong to no list.
    for (std::uint32_t id : {0u, 0xE0000000u, 0xFFFFFFFFu}) {
        const DeviceData nowhere("X", id, false);
        EXPECT_FALSE(registry.addDeviceData(&nowhere)) << id;
    }
    EXPECT_TRUE(registry.getAllRegisteredData().empty());

    const DeviceData first("First", 7, false);
    // Only the id makes a duplicate; the differing name and flag do not help, and the first record
    // stays.
    const DeviceData second("Second", 7, true);
    EXPECT_TRUE(registry.addDeviceData(&first));
    EXPECT_FALSE(registry.addDeviceData(&second));
    EXPECT_EQ(registry.getSDPModelNameById(7), "First");
    EXPECT_EQ(registry.getTotalSDPDeviceData(), 1);
}

TEST(DataManager, LookupsOfAbsentRecordsAndTermination)
{
    DataManager registry;
    const DeviceData sdp("A", 9, false);
    const DeviceData manual("B", 0x7F000002u, false);
    registry.addDeviceData(&sdp);
    registry.addDeviceData(&manual);
    EXPECT_EQ(registry.getSDPDeviceData(-1), nullptr);
    EXPECT_EQ(registry.getSDPDeviceData(1), nullptr);
    // Id 9 is registered, but as an SDP record, so the KSDP lookup still reports -1.
    EXPECT_EQ(registry.getKSDPDeviceIndex(9), -1);
    EXPECT_EQ(registry.getSDPModelNameById(10), "");

    registry.terminate(false);
    EXPECT_EQ(registry.getTotalSDPDeviceData(), 0);
    EXPECT_EQ(registry.getTotalManualIPDeviceData(), 1) << "manual-IP records kept";
    registry.removeDeviceData(0x7F000002u);
    EXPECT_EQ(registry.getTotalManualIPDeviceData(), 0);
}

} // namespace

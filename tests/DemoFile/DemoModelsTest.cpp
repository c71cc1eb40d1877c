// The device-model folder the demo ships: every file loads without an error
// report, and each model names the device family that talks to it, so that
// a project naming the model gets a device of that family.

#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/ErrorReport.h"
#include "DeviceSpec/SubController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct ModelFamily
{
    const char* model;
    int family; // the family number of the controller's model table
    const char* classify;
};

// Family numbers: QRV 0, QJW 1, DAZ 3, KXC 6, KNC 7, VOV 8, ZK 12, IDKS 13,
// ZGN 14, ZKWAP 16.
const ModelFamily kModels[] = {
    {"DZM-16", 3, "Mixer"},     {"DZR-8", 3, "Processor"},   {"QRM-4", 0, "Player"},
    {"QJX-2", 1, "Player"},     {"ZGE-1", 14, "Player"},     {"KXR-5", 6, "Receiver"},
    {"KNR-3", 7, "Receiver"},   {"VVS-84", 8, "Switcher"},   {"IDS-82", 13, "Switcher"},
    {"ZKC-1", 12, "Conference"}, {"ZK-AP8", 16, "Conference"},
};

TEST(DemoModels, EveryModelLoadsAndNamesItsFamily)
{
    Device::ErrorReport::setSystemLogEnabled(false);
    Device::CSpecManager specs(KIOSK_DEMO_SPEC_FOLDER);
    ::testing::internal::CaptureStdout();
    const bool loaded = specs.loadAll();
    const std::string reports = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(reports, "") << "the folder loads without an error report";

    const SubController models(*specs.getExtract());
    for (const ModelFamily& row : kModels) {
        ASSERT_NE(specs.findSpec(row.model), nullptr) << row.model;
        EXPECT_EQ(models.getProtocolFamily(row.model), row.family) << row.model;
        EXPECT_EQ(models.getCheckModelName(row.model), row.model) << "the name the device reports";
        Device::TextList grouped;
        models.getModelsByClassify(grouped, row.classify);
        EXPECT_NE(std::find(grouped.begin(), grouped.end(), row.model), grouped.end()) << row.model;
    }
}

} // namespace

#include "DeviceSpec/ErrorReport.h"

#include <gtest/gtest.h>

namespace {

// The tests provoke many error reports; they go to standard output only, not
// to the system log of the machine that runs the tests.
class QuietSystemLog : public ::testing::Environment
{
public:
    void SetUp() override { Device::ErrorReport::setSystemLogEnabled(false); }
};

const ::testing::Environment* const kQuietSystemLog = ::testing::AddGlobalTestEnvironment(new QuietSystemLog);

} // namespace

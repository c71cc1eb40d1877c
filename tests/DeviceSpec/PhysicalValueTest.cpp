#include "DeviceSpec/PhysicalValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ParseCase
{
    std::string text;
    std::string unit;
    char defaultPrefix;
    double expected;
};

const double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(PhysicalValueTest, ReadsNumbersWithUnitAndPrefix)
{
    const ParseCase cases[] = {
        {"-10.0", "dB", '\0', -10.0},
        {"0dB", "dB", '\0', 0.0},
        {"0.4k", "dB", '\0', 400.0},
        {"2.5m", "dB", '\0', 0.0025},
        {"500", "dB", 'm', 0.5},            // the default prefix applies to a bare number
        {"500dB", "dB", 'm', 500.0},        // the unit stops the default prefix
        {"3kdB", "dB", 'm', 3000.0},        // a written prefix wins
        {"500 dB", "dB", 'm', 0.5},         // a space is neither unit nor prefix
        {"7", "dB", 'k', 7000.0},
        {"7", "dB", 'x', 7.0},              // only k and m are prefixes
        {"7x", "dB", '\0', 7.0},
        {"7k", "", '\0', 7.0},              // an empty unit matches any rest
        {"7", "", 'k', 7000.0},
        {"  1e3", "Hz", '\0', 1000.0},
        {"1.5ms", "s", 'm', 0.0015},
        {"-inf", "dB", '\0', -kInfinity},
        {"INF", "dB", 'm', kInfinity},
        {"1e999", "dB", 'm', kInfinity},    // out of range: returned as read
        {"", "dB", 'k', 0.0},
    };
    for (const ParseCase& c : cases)
        EXPECT_DOUBLE_EQ(Device::parsePhysicalValue(c.text, c.unit, c.defaultPrefix), c.expected)
            << '"' << c.text << "\" unit \"" << c.unit << "\" prefix " << int(c.defaultPrefix);
    EXPECT_TRUE(std::isnan(Device::parsePhysicalValue("nan", "dB", '\0')));
}

TEST(PhysicalValueTest, NumericTextsStartWithANumber)
{
    const struct
    {
        std::string text;
        bool numeric;
    } cases[] = {
        {"", true},      {"0", true},      {"-10.0dB", true}, {" 5", true},   {".5", true},
        {"inf", true},   {"-Infinity", true}, {"NaN", true},  {"1e3", true},  {"Off", false},
        {"OFFdB", false}, {"dB", false},   {"-", false},      {".", false},   {"e3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::isNumericText(c.text), c.numeric) << '"' << c.text << '"';
}

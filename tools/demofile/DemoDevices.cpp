/*
 * Keeps the demo's devices in one table and derives ids, captions and simulator arguments from it,
 * so that the pages and the simulated devices agree on addresses and models. Lookups go through
 * the entry function, which uses the enum value as the row number. The mixer has no row here; its
 * values come from the demo project.
 */
#include "tools/demofile/DemoDevices.h"

#include "tools/demofile/DemoProject.h"

#include "Platform/IPv4Address.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace {

const std::array<DemoDevices::Entry, DemoDevices::Count>& entries()
{
    // Rows must stand in the order of the enum, since nothing else ties a row to its device. The
    // table is built on the first call and lives until the program ends, so references to its rows
    // stay valid.
    static const std::array<DemoDevices::Entry, DemoDevices::Count> table = {{
        {"QRM-4", "127.0.0.3", {"--card-player", "qrv", "--meters"}},
        {"QJX-2", "127.0.0.4", {"--card-player", "qrv"}},
        {"ZGE-1", "127.0.0.5", {"--card-player", "zgn"}},
        {"KXR-5", "127.0.0.6", {"--protocol", "kxc", "--port", std::to_string(DemoDevices::KxcPort)}},
        {"KNR-3", "127.0.0.7", {"--protocol", "knc"}},
        {"VVS-84", "127.0.0.8", {"--protocol", "vov"}},
        {"IDS-82", "127.0.0.9", {"--protocol", "vov"}},
        {"ZKC-1", "127.0.0.10", {"--protocol", "zk", "--meters"}},
        {"ZK-AP8", "127.0.0.11", {"--meters"}},
    }};
    return table;
}

} // namespace

const DemoDevices::Entry& DemoDevices::entry(Device device)
{
    // Passing Count, which is no device, makes at() throw std::out_of_range.
    return entries().at(static_cast<std::size_t>(device));
}

std::uint32_t DemoDevices::id(Device device)
{
    const std::optional<std::uint32_t> address = Platform::IPv4Address::parse(entry(device).address);
    // The addresses are constants of the table, so a failed parse means a mistyped row, not bad
    // input.
    if (!address)
        throw std::logic_error(std::string("not an address: ") + entry(device).address);
    return *address;
}

std::string DemoDevices::model(Device device)
{
    return entry(device).model;
}

std::string DemoDevices::title(Device device, const std::string& kind)
{
    return model(device) + " " + kind + " - " + entry(device).address;
}

std::vector<std::string> DemoDevices::devsimArguments(Device device)
{
    const Entry& row = entry(device);
    std::vector<std::string> arguments = {"--address", row.address, "--product", row.model};
    arguments.insert(arguments.end(), row.simulation.begin(), row.simulation.end());
    return arguments;
}

std::vector<std::vector<std::string>> DemoDevices::everyDevsimArguments()
{
    std::vector<std::vector<std::string>> all = {{"--address", Platform::IPv4Address::toText(DemoProject::DeviceId),
                                                  "--product", DemoProject::DeviceModel, "--meters"}};
    // Casting the counter back to the enum relies on its values running from 0 without gaps; a new
    // device placed before Count is picked up here.
    for (int device = 0; device < Count; ++device)
        all.push_back(devsimArguments(static_cast<Device>(device)));
    return all;
}

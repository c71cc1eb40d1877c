// Device ids, address texts and the device-status list of QZCController.

#include "Controller/QZCController.h"

#include "Controller/IFileObserver.h"
#include "Controller/PackedDeviceId.h"
#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Discovery/ModelUnitId.h"
#include "Controller/Communications/Manager/DeviceManagerForDesign.h"
#include "DeviceSpec/SubController.h"
#include "Model/ProjectRoot.h"
#include "Model/PropertyKeys.h"
#include "Platform/IPv4Address.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace {

constexpr std::uint32_t kFirstAddressId = 0x01000000u;
constexpr std::uint32_t kLastManualIpId = 0xDFFFFFFFu;

// Device states of the device-status entries.
enum DeviceEntryState : int { FoundOnNetwork = 1, NotConnected = 2, Connected = 3 };

// A unit-id text read the way a base-16 integer conversion reads it: blanks,
// an optional "+", an optional "0x", then hexadecimal digits up to the first
// other character. None for a text without digits, a negative number or one
// beyond the signed 32-bit range.
std::optional<std::uint32_t> readHexUnitId(const std::string& text)
{
    std::size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
        ++position;
    if (position < text.size() && text[position] == '+')
        ++position;
    // The prefix counts only if a hexadecimal digit follows it. "0x1F" gives 31, while "0xG" is
    // read as the single digit 0 and stops at the x.
    const bool prefixed = position + 2 < text.size() && text[position] == '0'
                          && (text[position + 1] == 'x' || text[position + 1] == 'X')
                          && std::isxdigit(static_cast<unsigned char>(text[position + 2]));
    if (prefixed)
        position += 2;
    std::uint64_t value = 0;
    bool digits = false;
    for (; position < text.size() && std::isxdigit(static_cast<unsigned char>(text[position])); ++position) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[position])));
        value = value * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
        // "7FFFFFFF" passes and "80000000" is refused.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        digits = true;
    }
    // Keeps a text without a number apart from a real zero: "" and "-5" give none, "0" gives 0.
    if (!digits)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// A decimal octet of at most three digits, 0..255.
std::optional<std::uint32_t> readOctet(const std::string& text)
{
    // The length and digit tests come first because std::stoul throws on text without a number or
    // out of range. "007" is read as 7, "256" is refused below.
    if (text.empty() || text.size() > 3
        || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const std::uint32_t value = static_cast<std::uint32_t>(std::stoul(text));
    if (value > 255)
        return std::nullopt;
    return value;
}

} // namespace

std::uint32_t QZCController::parseIPAddress(const std::string& text)
{
    std::uint32_t address = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = text.find('.', start);
        // The first three parts must end at a dot and the fourth must not, so both "1.2.3" and
        // "1.2.3.4.5" are refused.
        if ((part < 3) == (dot == std::string::npos))
            return 0;
        // For the fourth part dot is npos, which makes the length huge; substr then cuts it off at
        // the end of the text.
        const std::optional<std::uint32_t> octet = readOctet(text.substr(start, dot - start));
        if (!octet)
            return 0;
        address = (address << 8) | *octet;
        start = dot + 1;
    }
    if (address < kFirstAddressId || address > kLastManualIpId)
        return 0;
    return address;
}

// Ids whose highest byte is 0 hold no address and give an empty text, as do those above 239.
std::string QZCController::getUnitIdText(std::uint32_t deviceId)
{
    const std::uint32_t highestByte = deviceId >> 24;
    if (highestByte < 1 || highestByte > 239)
        return std::string();
    return Platform::IPv4Address::toText(deviceId);
}

// Result 1 covers exactly the values parseIPAddress can return, and 0 the nonzero ids below them.
// Everything else, zero included, is 2.
int QZCController::classifyUnitId(std::uint32_t deviceId)
{
    if (deviceId >= 1 && deviceId <= 0xFFFFFFu)
        return 0;
    if (deviceId >= kFirstAddressId && deviceId <= kLastManualIpId)
        return 1;
    return 2;
}

bool QZCController::isManualIpDeviceId(std::uint32_t deviceId)
{
    return deviceId >= kFirstAddressId && deviceId < kLastManualIpId;
}

// For 0x00051234 the result is 0x34 or 0x1234, depending on whether the model bits leave one or
// two bytes to the unit id.
std::uint32_t QZCController::getUnitIdLow16(std::uint32_t deviceId)
{
    return PackedDeviceId::hasNoKsdpModelBits(deviceId) ? deviceId & 0xFFu : deviceId & 0xFFFFu;
}

// The pointer leads into m_modelTable and holds only as long as the table is not changed. Null
// means that no row has this name.
const TRLN_Communications::ModelData* QZCController::modelRow(const std::string& model) const
{
    const auto row = std::find_if(m_modelTable.begin(), m_modelTable.end(),
                                  [&](const TRLN_Communications::ModelData& item) { return item.modelName == model; });
    return row == m_modelTable.end() ? nullptr : &*row;
}

bool QZCController::isKnownModel(const std::string& model) const
{
    return modelRow(model) != nullptr;
}

// Combines the model's number with a unit id written in hexadecimal. Model number 5 and "1F" give
// 0x0005001F. Models without a positive number are packed by packModelUnitId instead. An empty or
// unreadable text or an unknown model gives 0, which callers treat as no device.
std::uint32_t QZCController::makeDeviceId(const std::string& model, const std::string& unitIdText) const
{
    if (unitIdText.empty())
        return 0;
    const TRLN_Communications::ModelData* row = modelRow(model);
    if (!row)
        return 0;
    const std::optional<std::uint32_t> unitId = readHexUnitId(unitIdText);
    if (!unitId)
        return 0;
    if (row->modelNoForSynthesizing > 0)
        return (static_cast<std::uint32_t>(row->modelNoForSynthesizing) << 16) | *unitId;
    return TRLN_Communications::packModelUnitId(*unitId, model);
}

// Kind 0 reads the text as a unit id of the model; kind 1 reads it as an IP address and ignores
// the model. Other kinds give 0.
std::uint32_t QZCController::checkAddressText(const std::string& model, const std::string& text, int kind) const
{
    switch (kind) {
    case 0:
        return makeDeviceId(model, text);
    case 1:
        return parseIPAddress(text);
    default:
        return 0;
    }
}

bool QZCController::isAddressInProject(const std::string& model, const std::string& text, int kind) const
{
    const std::uint32_t deviceId = checkAddressText(model, text, kind);
    return deviceId != 0 && isDeviceInProject(deviceId);
}

bool QZCController::isDeviceInProject(std::uint32_t deviceId) const
{
    return findProjectDevice(deviceId) != nullptr;
}

// The lock is held until the comparison is done, because the device found belongs to the project.
bool QZCController::isDeviceModel(const std::string& model, std::uint32_t deviceId) const
{
    Guard lock(m_projectLock);
    const DeviceInfo* device = findProjectDevice(deviceId);
    return device && device->ModelName == model;
}

bool QZCController::isDeviceEmergency(std::uint32_t deviceId) const
{
    Guard lock(m_projectLock);
    const DeviceInfo* device = findProjectDevice(deviceId);
    return device && device->emergency;
}

void QZCController::getDeviceStatusList(DictionaryTypeList& entries) const
{
    // This lock is taken before m_projectLock. Code that holds m_projectLock must not wait for
    // this one, or two threads could block each other.
    Guard statusLock(m_deviceStatusLock);
    Guard projectLock(m_projectLock);
    if (!m_project || !m_project->Config || !m_project->Config->Devices)
        return;
    const DevicesInfo& devices = *m_project->Config->Devices;
    // Id and model must both match. A project device whose id is answered by another model is
    // therefore shown as not connected, and the device found can still get its own entry below.
    const auto isListed = [this](std::uint32_t deviceId, const std::string& model) {
        return std::any_of(m_deviceStatusList.begin(), m_deviceStatusList.end(), [&](const DeviceStatusEntry& entry) {
            return entry.deviceId == deviceId && entry.modelName == model;
        });
    };
    for (const auto& device : devices.devices) {
        DictionaryType entry;
        entry.set(DEVICE_MODELNAME, 0, device->ModelName);
        entry.set(DEVICE_FRIENDLYNAME, 0, device->FriendlyName);
        entry.set(DEVICE_ID, 0, device->DevId);
        const bool connected = isListed(device->DevId, device->ModelName);
        entry.set(DEVICE_STATE, 0, static_cast<int>(connected ? Connected : NotConnected));
        entry.set(DEVICE_ERROR, 0, connected && device->emergency);
        entries.push_back(std::move(entry));
    }
    // The second pass adds devices found on the network that the project lacks. It keeps models
    // with automatic ids whose unit id lies in the model's range, and skips manual IP devices.
    // These entries carry no friendly name.
    for (const DeviceStatusEntry& found : m_deviceStatusList) {
        if (!m_subController || !m_subController->hasAuto(found.modelName) || isManualIpDeviceId(found.deviceId))
            continue;
        const auto unitId = static_cast<std::int32_t>(getUnitIdLow16(found.deviceId));
        if (!m_subController->isInAutoIdRange(found.modelName, unitId))
            continue;
        const DeviceInfo* device = devices.findDeviceInfo(found.deviceId);
        if (device && device->ModelName == found.modelName)
            continue;
        DictionaryType entry;
        entry.set(DEVICE_MODELNAME, 0, found.modelName);
        entry.set(DEVICE_ID, 0, found.deviceId);
        entry.set(DEVICE_STATE, 0, static_cast<int>(FoundOnNetwork));
        entry.set(DEVICE_ERROR, 0, device && device->emergency);
        entries.push_back(std::move(entry));
    }
}

// Moves a device to a new id together with the references held by widgets and the device order.
// The new id is worked out before anything is written, so an unknown device or an unusable text
// leaves the project as it was.
bool QZCController::changeDeviceId(std::uint32_t deviceId, int kind, const std::string& text)
{
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    std::uint32_t newId = 0;
    std::string model;
    {
        Guard lock(m_projectLock);
        DeviceInfo* device = findProjectDevice(deviceId);
        if (!device)
            return false;
        model = device->ModelName;
        newId = checkAddressText(model, text, kind);
        if (newId == 0)
            return false;
        device->DevId = newId;
        ProjectConfig& config = *m_project->Config;
        for (const auto& panel : config.Controllers->panels) {
            for (const auto& page : panel->Pages->pages) {
                for (const auto& widget : page->Widgets->widgets) {
                    for (std::size_t slot = 0; widget->Parameter && slot < WidgetParamInfo::SlotCount; ++slot) {
                        // A widget can have several parameter slots aimed at different devices, so
                        // each slot is compared by itself. A slot left with the old id would no
                        // longer find its device.
                        if (widget->Parameter->slot(slot).DeviceId == deviceId)
                            widget->Parameter->slot(slot).DeviceId = newId;
                    }
                }
            }
        }
        std::replace(config.Devices->DeviceOrder.begin(), config.Devices->DeviceOrder.end(), deviceId, newId);
    }
    // The design manager is told about devices with a manual address. Going from one address to
    // another removes the old record and adds a new one; going from a unit id to an address only
    // adds.
    if (m_designDeviceManager) {
        if (isManualIpDeviceId(deviceId))
            m_designDeviceManager->removeDeviceData(deviceId);
        if (kind == 1) {
            const TRLN_Communications::DeviceData record(model, newId, false);
            m_designDeviceManager->addDeviceData(&record);
        }
    }
    // Sent after the lock is released, when the project already holds the new id, so observers
    // that look the device up find it.
    notifyDeviceIdChanged(deviceId, model, newId, model);
    notifyPageChanged(m_currentPanelId, m_currentPageId);
    m_modified = true;
    return true;
}

// Devices, images and network settings of the open project in
// QZCController, the screen unlock and the facade's counter.

#include "Controller/QZCController.h"

#include "Controller/IFileObserver.h"
#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Manager/DeviceManagerForDesign.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/ProjectRoot.h"

#include "Pictures/PictureFormat.h"

#include <QByteArray>

#include <algorithm>
#include <stdexcept>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Image ids run from 0 to 999. The free-id search, the free count and the used-id table all take
// their size from this constant, so they stay in agreement about which ids exist.
constexpr int kImageIdCount = 1000;
constexpr std::uint32_t kFirstManualIpId = 0x01000000u;
constexpr std::uint32_t kLastRegisteredManualIpId = 0xEFFFFFFEu;

// Decides which ids addDeviceWithId hands to the design manager and for which removeDevice calls
// removeLostDevice. Both ends count as inside: 0x01000000 and 0xEFFFFFFE pass, while 0x00FFFFFF
// and 0xEFFFFFFF do not. Both methods have to share this test, or a device could be registered on
// one path and passed over on the other.
bool isRegisteredByDesignManager(std::uint32_t deviceId)
{
    return deviceId >= kFirstManualIpId && deviceId <= kLastRegisteredManualIpId;
}

// True when the bytes carry the signature of a format the pictures are
// decoded in. Nothing is parsed: the view has the picture helper decode a
// picture, within its limits, before it stores one.
bool decodesAsImage(const unsigned char* data, std::size_t length)
{
    // The length is narrowed to int below, so anything above 2147483647 is refused here; otherwise
    // the cast would yield a wrong size.
    if (!data || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    // fromRawData wraps the caller's bytes without copying them. That is enough here because the
    // array does not outlive the call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(length));
    return Pictures::formatOf(bytes) != Pictures::PictureFormat::None;
}

} // namespace

// ---- Devices ------------------------------------------------------------------

DevicesInfo* QZCController::getDevicesInfo() const
{
    // The pointer stays owned by the project configuration, so callers must not delete it or keep
    // it past the configuration. It is null when there is no configuration or the configuration
    // has no device list, and the device methods below check for that.
    const ProjectConfig* config = getProjectConfig();
    return config ? config->Devices.get() : nullptr;
}

DeviceInfo* QZCController::findDeviceInfo(std::uint32_t deviceId) const
{
    const DevicesInfo* devices = getDevicesInfo();
    return devices ? devices->findDeviceInfo(deviceId) : nullptr;
}

// The position counts through the stored device list, not through DeviceOrder, so it need not
// match the row a device has in a list on screen. A position past the end gives null.
DeviceInfo* QZCController::getDeviceInfoAt(std::size_t position) const
{
    const DevicesInfo* devices = getDevicesInfo();
    return devices && position < devices->devices.size() ? devices->devices[position].get() : nullptr;
}

std::vector<std::uint32_t> QZCController::getDeviceIds() const
{
    const DevicesInfo* devices = getDevicesInfo();
    return devices ? devices->getDeviceOrder() : std::vector<std::uint32_t>();
}

int QZCController::getDeviceCount() const
{
    const DevicesInfo* devices = getDevicesInfo();
    return devices ? static_cast<int>(devices->devices.size()) : 0;
}

// An unknown id gives an empty text rather than an error. requestListInfo relies on this when it
// looks up the model of a device.
std::string QZCController::getDeviceModelText(std::uint32_t deviceId) const
{
    const DeviceInfo* device = findDeviceInfo(deviceId);
    return device ? device->getModelName() : std::string();
}

std::string QZCController::getDeviceFriendlyName(std::uint32_t deviceId) const
{
    const DeviceInfo* device = findDeviceInfo(deviceId);
    return device ? device->getFriendlyName() : std::string();
}

void QZCController::setDeviceFriendlyName(std::uint32_t deviceId, const std::string& name)
{
    if (DeviceInfo* device = findDeviceInfo(deviceId))
        device->FriendlyName = name;
}

// Replaces the display order as a whole. The ids are taken as given, without a check against the
// stored devices, so the caller has to pass a complete list.
void QZCController::setDeviceOrder(const std::vector<std::uint32_t>& deviceIds)
{
    Guard lock(m_projectLock);
    if (DevicesInfo* devices = getDevicesInfo()) {
        devices->DeviceOrder = deviceIds;
        m_modified = true;
    }
}

// Collects the devices that the widgets of one panel refer to, by walking the pages in PageOrder
// and each parameter slot of their widgets. The result is sorted and free of duplicates, and
// makePanelDevicesInfo depends on that order. An unknown panel gives an empty list.
std::vector<std::uint32_t> QZCController::getPanelDeviceIds(int panelId) const
{
    std::vector<std::uint32_t> ids;
    const PagesInfo* pages = getPagesInfo(panelId);
    if (!pages)
        return ids;
    for (const std::int32_t pageId : pages->PageOrder) {
        // PageOrder may name a page that is not found or that has no widgets; such a page is
        // skipped and the walk goes on.
        const PageInfo* page = pages->findPageInfo(pageId);
        if (!page || !page->Widgets)
            continue;
        for (const auto& widget : page->Widgets->widgets) {
            // The widget and its parameter block are tested in the loop condition, so a null
            // widget or one without parameters simply runs zero rounds.
            for (std::size_t slot = 0; widget && widget->Parameter && slot < WidgetParamInfo::SlotCount; ++slot) {
                // Device id 0 marks a slot without a device and is left out.
                if (const std::uint32_t deviceId = widget->Parameter->slot(slot).DeviceId)
                    ids.push_back(deviceId);
            }
        }
    }
    // unique drops only neighbouring duplicates, so the sort has to come first: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Builds a separate device list holding clones of just the devices a panel uses; the caller owns
// it and the project's own list is left alone. Null means the project has no device list, while a
// panel without devices gives an empty list.
std::unique_ptr<DevicesInfo> QZCController::makePanelDevicesInfo(int panelId) const
{
    const DevicesInfo* devices = getDevicesInfo();
    if (!devices)
        return nullptr;
    auto used = std::make_unique<DevicesInfo>();
    const std::vector<std::uint32_t> ids = getPanelDeviceIds(panelId);
    for (const auto& device : devices->devices) {
        // binary_search needs ascending ids, which getPanelDeviceIds guarantees.
        if (device && std::binary_search(ids.begin(), ids.end(), device->DevId))
            used->append(device->clone());
    }
    // This follows the loop because the filter is given the finished set of used devices.
    used->DeviceOrder = filterDeviceOrder(devices->DeviceOrder, *used);
    return used;
}

// Turns the text into an id according to kind: 0 builds it from model and text, 1 parses an IP
// address, and any other kind yields 0. An id of 0 means failure, and nothing is added then.
std::uint32_t QZCController::addDevice(const std::string& model, const std::string& idText, int kind)
{
    const std::uint32_t deviceId = kind == 0 ? makeDeviceId(model, idText) : kind == 1 ? parseIPAddress(idText) : 0;
    if (deviceId == 0)
        return 0;
    addDeviceWithId(model, deviceId);
    return deviceId;
}

// Adds the device to the project first, then to the design manager, and tells the observers last.
// It returns false and changes nothing when there is no device list or the id is already taken.
bool QZCController::addDeviceWithId(const std::string& model, std::uint32_t deviceId)
{
    {
        Guard lock(m_projectLock);
        DevicesInfo* devices = getDevicesInfo();
        // The duplicate test and the append share one lock, so two threads adding the same id
        // cannot both pass the test.
        if (!devices || devices->findDeviceInfo(deviceId))
            return false;
        auto device = std::make_unique<DeviceInfo>();
        device->DevId = deviceId;
        device->ModelName = model;
        devices->append(std::move(device));
        // The order list is what the device lists show: a new device is
        // listed at its end.
        devices->DeviceOrder.push_back(deviceId);
        m_modified = true;
    }
    // The guard's block has ended here, so neither the manager nor the observers are called under
    // the lock taken above.
    if (m_designDeviceManager && isRegisteredByDesignManager(deviceId)) {
        const TRLN_Communications::DeviceData record(model, deviceId, false);
        m_designDeviceManager->addDeviceData(&record);
    }
    notifyDeviceAdded(deviceId, model);
    return true;
}

// Takes a device out of the widgets, the project and the design manager, then reports it. The
// manager calls sit outside the project lock, and observers hear of the removal only if the
// project really held the device.
void QZCController::removeDevice(std::uint32_t deviceId)
{
    if (m_designDeviceManager && isRegisteredByDesignManager(deviceId))
        removeLostDevice(deviceId);
    std::string model;
    bool removed = false;
    {
        Guard lock(m_projectLock);
        // Widget references go under the same lock as the device entry, so a thread that takes the
        // lock never finds the entry gone while widgets still point to it.
        for (WidgetInfo* widget : collectWidgets(getPanelsInfo()))
            widget->clearParametersOfDevice(deviceId);
        if (DevicesInfo* devices = getDevicesInfo()) {
            if (const DeviceInfo* device = devices->findDeviceInfo(deviceId)) {
                // The name is copied before the entry is removed, because the device pointer must
                // not be used afterwards and the notification still needs the model.
                model = device->ModelName;
                devices->removeDeviceInfo(deviceId);
                removed = true;
                m_modified = true;
            }
        }
    }
    if (m_designDeviceManager)
        m_designDeviceManager->removeDeviceData(deviceId);
    if (!removed)
        return;
    notifyDeviceRemoved(deviceId, model);
    // Widgets on the current page may just have lost their parameters, so the page is announced as
    // changed too.
    notifyPageChanged(m_currentPanelId, m_currentPageId);
}

bool QZCController::isDeviceInUseByPanel(int panelId, std::uint32_t deviceId) const
{
    const PagesInfo* pages = getPagesInfo(panelId);
    return pages && isDeviceIdInUse(pages, deviceId);
}

bool QZCController::isDeviceInUse(std::uint32_t deviceId) const
{
    return getPanelsInfo() && isDeviceInUseByPanel(getFirstPanelId(), deviceId);
}

// ---- Images -------------------------------------------------------------------

ImagesInfo* QZCController::getImagesInfo() const
{
    const ProjectConfig* config = getProjectConfig();
    return config ? config->Images.get() : nullptr;
}

ImageInfo* QZCController::findImageInfo(int imageId) const
{
    const ImagesInfo* images = getImagesInfo();
    return images ? images->findImageInfo(imageId) : nullptr;
}

std::vector<int> QZCController::getImageIds() const
{
    std::vector<int> ids;
    if (const ImagesInfo* images = getImagesInfo()) {
        for (const auto& image : images->images) {
            if (image)
                ids.push_back(image->ImageId);
        }
    }
    return ids;
}

std::string QZCController::getImageName(int imageId) const
{
    const ImageInfo* image = findImageInfo(imageId);
    return image ? image->getImageName() : std::string();
}

void QZCController::setImageName(int imageId, const std::string& name)
{
    if (ImageInfo* image = findImageInfo(imageId))
        image->ImageName = name;
}

// Hands out a pointer into the stored image, not a copy, so it is valid only while that image
// exists and its data stays unchanged. For an unknown id both outputs keep their previous values,
// so the caller should set them to null and 0 beforehand.
void QZCController::getImageData(int imageId, const unsigned char*& data, std::size_t& length) const
{
    const ImageInfo* image = findImageInfo(imageId);
    if (!image)
        return;
    data = image->rawData.data();
    length = image->rawData.size();
}

std::int64_t QZCController::getTotalImageSize() const
{
    const ImagesInfo* images = getImagesInfo();
    return images ? images->totalDataSize : 0;
}

namespace {

// Which ids 0..999 the images use.
std::vector<bool> usedImageIds(const ImagesInfo& images)
{
    std::vector<bool> used(kImageIdCount, false);
    for (const auto& image : images.images) {
        // An id outside 0 to 999 takes up no free place, and the range test also keeps it from
        // indexing past the table.
        if (image && image->ImageId >= 0 && image->ImageId < kImageIdCount)
            used[static_cast<std::size_t>(image->ImageId)] = true;
    }
    return used;
}

} // namespace

// Returns the lowest unused id: with 0, 1 and 3 taken it is 2. The result is -1 when all 1000 are
// taken or there is no image list. No lock is taken here; addImage and addImages hold it until the
// new image is appended, so the id cannot be given away twice.
int QZCController::findFreeImageId() const
{
    const ImagesInfo* images = getImagesInfo();
    if (!images)
        return -1;
    const std::vector<bool> used = usedImageIds(*images);
    const auto free = std::find(used.begin(), used.end(), false);
    return free == used.end() ? -1 : static_cast<int>(free - used.begin());
}

int QZCController::countFreeImageIds() const
{
    Guard lock(m_projectLock);
    const ImagesInfo* images = getImagesInfo();
    if (!images)
        return 0;
    const std::vector<bool> used = usedImageIds(*images);
    return static_cast<int>(std::count(used.begin(), used.end(), false));
}

// Moves a batch of images into the project under new ids and records old id to new id in newIds,
// so that references can be rewritten. It is all or nothing: on false the batch still belongs to
// the caller and nothing has changed. On success the batch is left empty.
bool QZCController::addImages(std::vector<std::unique_ptr<ImageInfo>>& images, std::map<int, int>& newIds)
{
    {
        Guard lock(m_projectLock);
        ImagesInfo* own = getImagesInfo();
        const auto count = static_cast<int>(std::count_if(images.begin(), images.end(), [](const auto& image) {
            return image != nullptr;
        }));
        // countFreeImageIds locks again while the lock is held, which works only because the mutex
        // is recursive. Checking the room up front means findFreeImageId cannot return -1 in the
        // loop.
        if (!own || countFreeImageIds() < count)
            return false;
        for (auto& image : images) {
            if (!image)
                continue;
            // Each image is appended before the next search, so ids do not repeat. If the project
            // uses 0 and 2, incoming images 7 and 8 become 1 and 3.
            const int newId = findFreeImageId();
            // The old id has to be recorded before the next line overwrites it.
            newIds[image->ImageId] = newId;
            image->ImageId = newId;
            own->append(std::move(image));
        }
        images.clear();
        m_modified = true;
    }
    m_fileObservers.forEach([](IFileObserver& observer) { observer.imagesChanged(); });
    return true;
}

int QZCController::addImage(const unsigned char* data, std::size_t length)
{
    // Bytes that are no image never enter the project, where they would be
    // saved without ever being shown.
    if (!decodesAsImage(data, length))
        return -1;
    Guard lock(m_projectLock);
    ImagesInfo* images = getImagesInfo();
    // The search copes with a missing image list by returning -1, so it may run before the null
    // test.
    const int imageId = findFreeImageId();
    if (!images || imageId < 0)
        return -1;
    auto image = std::make_unique<ImageInfo>();
    image->ImageId = imageId;
    // Data that setData refuses with a length error ends as -1; the image has not been appended
    // yet, so the project is untouched.
    try {
        image->setData(data, length);
    } catch (const std::length_error&) {
        return -1;
    }
    images->append(std::move(image));
    m_modified = true;
    return imageId;
}

// Observers are told before the change and again after it, both times outside the guard's block.
void QZCController::removeImage(int imageId)
{
    ProjectConfig* config = getProjectConfig();
    if (!config)
        return;
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    bool removed = false;
    {
        Guard lock(m_projectLock);
        if (config->Images) {
            // References in the settings are detached before the image itself goes, so none is
            // left naming a removed id.
            config->detachImageIdFromAllSettingsImages(imageId);
            config->Images->removeImageInfo(imageId);
            removed = true;
        }
        m_modified = true;
    }
    if (!removed)
        return;
    m_fileObservers.forEach([](IFileObserver& observer) { observer.imagesChanged(); });
    if (getMode() != ControllerMode::OperateWindow)
        notifyPageChanged(m_currentPanelId, m_currentPageId);
}

bool QZCController::isImageInUseByPanel(int panelId, int imageId) const
{
    const PanelInfo* panel = getPanelInfo(panelId);
    return panel && isImageIdInUse(getProjectGlobal(), panel->Global.get(), panel->Pages.get(), imageId);
}

bool QZCController::isImageInUse(int imageId) const
{
    Guard lock(m_projectLock);
    const ProjectGlobal* project = getProjectGlobal();
    // With no panel given, only the project-wide settings are searched. This also covers a project
    // that has no panels.
    if (isImageIdInUse(project, nullptr, nullptr, imageId))
        return true;
    for (const PanelInfo* panel : collectPanels(getPanelsInfo())) {
        if (panel && isImageIdInUse(project, panel->Global.get(), panel->Pages.get(), imageId))
            return true;
    }
    return false;
}

// ---- Network settings -----------------------------------------------------------

int QZCController::getNetworkAddressCount() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? static_cast<int>(global->networkSettingCount()) : 0;
}

std::string QZCController::getNetworkIPAddress(std::size_t index) const
{
    // The bounds test and the read share one lock, so the list cannot be cleared by
    // clearNetworkLists in between. An index past the end gives an empty text.
    Guard lock(m_projectLock);
    const ProjectGlobal* global = getProjectGlobal();
    return global && index < global->networkSettingCount() ? global->getIPAddress(index) : std::string();
}

std::string QZCController::getNetworkMACAddress(std::size_t index) const
{
    Guard lock(m_projectLock);
    const ProjectGlobal* global = getProjectGlobal();
    // Bounded by the address list, as a setting is an address first.
    return global && index < global->networkSettingCount() ? global->getMACAddress(index) : std::string();
}

bool QZCController::getNetworkAdapters(std::vector<Network::AdapterEntry>& adapters) const
{
    return m_networkAddress && m_networkAddress->enumerateAdapters(adapters);
}

bool QZCController::hasNetworkSetting() const
{
    const ProjectGlobal* global = getProjectGlobal();
    if (!global || global->IPAddress.empty())
        return false;
    // A single blank entry counts as no setting, but two or more entries count as a setting even
    // if the first is blank.
    return global->IPAddress.size() >= 2 || !global->IPAddress.front().empty();
}

// True when every stored pair of IP and MAC address is found on one and the same adapter; further
// adapters do not matter. The texts are compared exactly, including upper and lower case.
bool QZCController::networkSettingsMatchAdapters() const
{
    std::vector<std::pair<std::string, std::string>> settings;
    {
        // The settings are copied under the lock, so the adapters can be enumerated after it is
        // released.
        Guard lock(m_projectLock);
        const ProjectGlobal* global = getProjectGlobal();
        for (std::size_t index = 0; global && index < global->networkSettingCount(); ++index)
            settings.emplace_back(global->getIPAddress(index), global->getMACAddress(index));
    }
    if (settings.empty())
        return false;
    std::vector<Network::AdapterEntry> adapters;
    // If the adapters cannot be read, the settings are not reported as mismatched. An enumeration
    // that succeeds with no adapters does give false.
    if (!getNetworkAdapters(adapters))
        return true;
    return std::all_of(settings.begin(), settings.end(), [&](const auto& setting) {
        return std::any_of(adapters.begin(), adapters.end(), [&](const Network::AdapterEntry& adapter) {
            return adapter.ipAddress == setting.first && adapter.macAddress == setting.second;
        });
    });
}

bool QZCController::hasAdapter(const std::vector<Network::AdapterEntry>& adapters, const std::string& address,
                               const std::string& subnet)
{
    // Blank values are refused first, since they would otherwise match an adapter whose own fields
    // are blank.
    if (address.empty() || subnet.empty())
        return false;
    return std::any_of(adapters.begin(), adapters.end(), [&](const Network::AdapterEntry& adapter) {
        return adapter.ipAddress == address && adapter.subnetMask == subnet;
    });
}

void QZCController::clearNetworkLists()
{
    // Under the project lock, which the worker's network handling takes too;
    // the modified flag stays as it is.
    Guard lock(m_projectLock);
    if (ProjectGlobal* global = getProjectGlobal()) {
        global->IPAddress.clear();
        global->MACAddress.clear();
        global->Subnet.clear();
    }
}

// ---- Screen unlock and the facade's counter ---------------------------------------

void QZCController::unlockScreen(const std::string& code)
{
    const int mode = getMode();
    if (mode != ControllerMode::OperateWindow && mode != ControllerMode::OperateFullScreen)
        return;
    if (m_unlockGuard.attempt(getScreenUnlockCode(), code))
        notifyScreenUnlocked();
    else
        notifyIncorrectPassCode();
}

// Returns the amount passed in, not the new total: with the counter at 5, adding 3 leaves 8 in the
// counter and returns 3.
int QZCController::addToCounter(int amount)
{
    m_counter += amount;
    return amount;
}

int QZCController::subtractFromCounter(int amount)
{
    m_counter -= amount;
    return amount;
}

void QZCController::notifyPageContentChanged(int value)
{
    notifyCurrentPageUpdated(value);
}

// Operations of QZCController not written yet: each answers its fixed default.

#include "Controller/QZCController.h"
#include "Controller/IDeviceRequestSender.h"
#include "Model/ProjectRoot.h"

// Every refusal looks the same to the caller: false, with no error code sent to the observers from
// here. The current project, the mode and the file-operation mark stay as they were, so nothing
// has to be undone after a false.
bool QZCController::openProjectFile(const std::string& passCode, int accessLevel, const std::string& path, int formatVersion)
{
    return false;
}

// The buffer is not read, so null data or a length of 0 gives the same false. The exit-after-close
// setting is not touched on this path; it may only change for a project that did open.
bool QZCController::openProjectFromData(const unsigned char* data, std::size_t length)
{
    return false;
}

bool QZCController::importProjectGuarded(int importKind, const std::string& passCode, int accessLevel, const std::string& path, int formatVersion)
{
    return false;
}

// On false the target keeps the Config it came with, so a caller can go on using its own project
// after a refused import.
bool QZCController::importProjectForDesign(const std::string& passCode, int accessLevel, const std::string& path, ProjectRoot& target)
{
    return false;
}

// The path is not opened here, so 0 says nothing about whether the file exists or can be read.
// Treat it as "no version known", not as a version number.
int QZCController::checkProjectFile(const std::string& path)
{
    return 0;
}

int QZCController::checkProjectFileBasic(const std::string& path)
{
    return 0;
}

// The modified flag is left alone on false, so unsaved work still counts as unsaved. Clear it only
// once the file has really been written.
bool QZCController::saveControllerFile(int panelId, const std::string& path, int formatVersion)
{
    return false;
}

// Besides the modified flag, the project's application id and format version also stay unchanged
// on false. An existing file at the path is not touched.
bool QZCController::saveProjectAs(const std::string& path, int formatVersion)
{
    return false;
}

bool QZCController::exportPanel(int panelId, const std::string& path, int formatVersion)
{
    return false;
}

// On false the byte vector keeps whatever the caller had in it; it is not emptied. Judge success
// by the return value and not by the size of the vector.
bool QZCController::transferFiles(int panelId, std::vector<unsigned char>& bytes, int formatVersion)
{
    return false;
}

bool QZCController::transferFile(int panelId, std::vector<unsigned char>& bytes, int formatVersion)
{
    return false;
}


// Null means there is nothing to export. exportPanel and transferFile test for it before they call
// the exporter: exportPanel then reports 237, while transferFile only returns false. Both hold the
// project lock around the call and the use of the pointer, because the pointer is meant to lead
// into the live project and not to a copy.
ProjectConfig* QZCController::prepareTouchPanelExport(int panelId)
{
    return nullptr;
}



// openProjectFile calls this on the freshly read project before it takes the project lock. At that
// moment only the caller's unique_ptr holds the project, so changes made here need no lock. The
// const covers the controller, not the project passed in. An empty body puts the project in place
// just as it was read.
void QZCController::upgradeProjectForKiosk(ProjectRoot* project) const
{
    
}

// Both editor imports come through here before the project is handed on. importProjectGuarded
// turns an exception thrown here into error 122 and clears the file-operation mark;
// importProjectForDesign has no such catch, so an exception would travel on to its caller.
void QZCController::upgradeProject(ProjectRoot* project) const
{
    
}

// The kiosk open runs this after the upgrade and stores the result under the same lock as the new
// project, so the list and the project change together. saveControllerFile later uses the stored
// list to write bindings back as they were read. An empty vector means no binding was repaired.
std::vector<RepairedBindings::Slot> QZCController::repairWidgetParameters(PanelsInfo* panels, const DevicesInfo* devices) const
{
    return {};
}

// This and the following upgrade steps take the config by non-const reference, so a step works in
// place on the caller's project although the controller itself is const.
void QZCController::upgradeDeviceKinds(ProjectConfig& config) const
{
    
}

void QZCController::upgradeModelCodes(ProjectConfig& config) const
{
    
}

// The flag makes no difference while the body is empty: true and false both leave the addresses as
// they are.
void QZCController::rebuildRecallAddresses(ProjectConfig& config, bool always) const
{
    
}

void QZCController::setStatelessRecallIndicators(ProjectConfig& config) const
{
    
}

void QZCController::upgradeDeviceStep5(ProjectConfig& config) const
{
    
}

void QZCController::repairDeviceOrder(ProjectConfig& config) const
{
    
}

void QZCController::upgradeLegacyValueTexts(ProjectConfig& config) const
{
    
}

// Neither the device list nor the widget pointers are dereferenced, so a null list or an empty
// vector is accepted and gives 0 as well.
int QZCController::convertSdpDeviceIds(DevicesInfo* devices, const std::vector<WidgetInfo*>& widgets) const
{
    return 0;
}

void QZCController::replaceDeviceIdInWidget(WidgetInfo& widget, std::uint32_t oldId, std::uint32_t newId)
{
    
}

int QZCController::swapTrailingChannelFields(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const
{
    return 0;
}

int QZCController::clearComponentLabels(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const
{
    return 0;
}

int QZCController::fitButtonValues(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const
{
    return 0;
}

// The answer is an empty string, not the text passed in. Assigning it straight back to a field
// would erase that field, so test for empty first.
std::string QZCController::replaceFilterSlopeText(const std::string& text)
{
    return std::string();
}

bool QZCController::hasTrailingMinusOne(const std::vector<std::string>& fields)
{
    return false;
}

std::string QZCController::swapLastTwoFields(const std::vector<std::string>& fields)
{
    return std::string();
}

void QZCController::remapImageId(ImageInfoRef* reference, const std::vector<std::pair<int, int>>& idPairs)
{
    
}

// On false the output string is not written and still holds its earlier content. Read it only
// after a true.
bool QZCController::convertLegacyValueText(std::string& converted, const std::string& text)
{
    return false;
}

// Nothing is queued or sent from here or from the sending calls that follow, and m_requestSender
// is not used, so no sender has to be set before them.
void QZCController::setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId, const std::string& address)
{
    
}

void QZCController::setParameterValueByStep(int listIndex, const std::string& commForm, std::uint32_t deviceId, const std::string& address, const std::string& paramKey, const std::string& model)
{
    
}

void QZCController::recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId, const std::string& address)
{
    
}

void QZCController::directPlay(const std::string& value, const std::string& commForm, const std::string& behavior, std::uint32_t deviceId, const std::string& address)
{
    
}

void QZCController::sendCallControl(const std::string& value, int action, std::uint32_t deviceId, const std::string& address)
{
    
}

void QZCController::requestListInfo(int operation, int argument, std::uint32_t deviceId)
{
    
}

void QZCController::sendTransport(int operation, std::uint32_t deviceId)
{
    
}

void QZCController::sendDeviceRequest(std::uint32_t deviceId, int requestKind, const std::string& address, const std::string& value)
{
    
}

std::string QZCController::getDirectPlayBehaviorCommand(const std::string& behaviorId)
{
    return std::string();
}

std::string QZCController::playDirect(const std::string& targetId, const std::string& path, const std::string& modeId, bool fromTop, const std::string& interval)
{
    return std::string();
}


void QZCController::unlockScreen(const std::string& code)
{
    
}



































































































void QZCController::copyPage(int panelId, int pageId)
{
    
}

void QZCController::copyPanel(int panelId)
{
    
}




// An empty result is not the wanted title handed back. A caller has to check for it before using
// it as the title of a new page.
std::string QZCController::makeUniquePageTitle(int panelId, const std::string& title) const
{
    return std::string();
}

std::string QZCController::makeUniquePanelTitle(const std::string& title) const
{
    return std::string();
}

// A result of -1 has to be tested before it is used as an id. It differs from the page 0 that
// startOpenedProject falls back to when the start panel has no page information.
int QZCController::findFreePageId(int panelId) const
{
    return -1;
}

int QZCController::findFreePanelId() const
{
    return -1;
}

std::vector<std::uint32_t> QZCController::getDeviceIds() const
{
    return {};
}

// This has to agree with getDeviceIds: an empty list there goes with a count of 0 here. Change the
// two together.
int QZCController::getDeviceCount() const
{
    return 0;
}

std::string QZCController::getDeviceModelText(std::uint32_t deviceId) const
{
    return std::string();
}

std::string QZCController::getDeviceFriendlyName(std::uint32_t deviceId) const
{
    return std::string();
}

void QZCController::setDeviceFriendlyName(std::uint32_t deviceId, const std::string& name)
{
    
}

void QZCController::setDeviceOrder(const std::vector<std::uint32_t>& deviceIds)
{
    
}

// Null is the answer for any id, so test the pointer before following it. The same holds for
// getDevicesInfo.
DeviceInfo* QZCController::findDeviceInfo(std::uint32_t deviceId) const
{
    return nullptr;
}

DevicesInfo* QZCController::getDevicesInfo() const
{
    return nullptr;
}

std::vector<std::uint32_t> QZCController::getPanelDeviceIds(int panelId) const
{
    return {};
}

// The empty braces make a null unique_ptr, not an empty device list. The caller must test it
// before dereferencing.
std::unique_ptr<DevicesInfo> QZCController::makePanelDevicesInfo(int panelId) const
{
    return {};
}

// No device is added when 0 comes back, so 0 must not be passed on as the id of a new device.
// addDeviceWithId signals the same outcome with false, since its caller already knows the id.
std::uint32_t QZCController::addDevice(const std::string& model, const std::string& idText, int kind)
{
    return 0;
}

bool QZCController::addDeviceWithId(const std::string& model, std::uint32_t deviceId)
{
    return false;
}

void QZCController::removeDevice(std::uint32_t deviceId)
{
    
}

bool QZCController::isDeviceInUseByPanel(int panelId, std::uint32_t deviceId) const
{
    return false;
}

bool QZCController::isDeviceInUse(std::uint32_t deviceId) const
{
    return false;
}

std::vector<int> QZCController::getImageIds() const
{
    return {};
}

std::string QZCController::getImageName(int imageId) const
{
    return std::string();
}

void QZCController::setImageName(int imageId, const std::string& name)
{
    
}

// Neither output is written, so the caller's variables keep their old values. Set the pointer to
// null and the length to 0 before the call, or an uninitialised pointer would be read afterwards.
void QZCController::getImageData(int imageId, const unsigned char*& data, std::size_t& length) const
{
    
}

ImageInfo* QZCController::findImageInfo(int imageId) const
{
    return nullptr;
}

ImagesInfo* QZCController::getImagesInfo() const
{
    return nullptr;
}

// The 64-bit result leaves room for a total above 2,147,483,647, where a 32-bit int would
// overflow.
std::int64_t QZCController::getTotalImageSize() const
{
    return 0;
}

int QZCController::findFreeImageId() const
{
    return -1;
}

// The failure value here is 0, while findFreeImageId answers -1. A test for "less than 0" catches
// the second but misses the first.
int QZCController::addImage(const unsigned char* data, std::size_t length)
{
    return 0;
}

void QZCController::removeImage(int imageId)
{
    
}

bool QZCController::isImageInUseByPanel(int panelId, int imageId) const
{
    return false;
}

bool QZCController::isImageInUse(int imageId) const
{
    return false;
}

// With a count of 0, a loop from 0 up to the count never asks for an address, which fits the empty
// strings the two index getters below give for any index.
int QZCController::getNetworkAddressCount() const
{
    return 0;
}

std::string QZCController::getNetworkIPAddress(std::size_t index) const
{
    return std::string();
}

std::string QZCController::getNetworkMACAddress(std::size_t index) const
{
    return std::string();
}

// On false the adapter list is neither filled nor cleared, so entries from an earlier call would
// still be in it.
bool QZCController::getNetworkAdapters(std::vector<Network::AdapterEntry>& adapters) const
{
    return false;
}

bool QZCController::hasNetworkSetting() const
{
    return false;
}

// startOpenedProject asks this twice. With false here and false from hasNetworkSetting, an open
// that checks the network shows the network setting whatever the style of the start panel. The
// second question then also gets false, so notifySetupApplied is not sent.
bool QZCController::networkSettingsMatchAdapters() const
{
    return false;
}

bool QZCController::hasAdapter(const std::vector<Network::AdapterEntry>& adapters, const std::string& address, const std::string& subnet)
{
    return false;
}

void QZCController::clearNetworkLists()
{
    
}

// The result is a null pointer, as with createPage. Test it before adding it to a project.
std::unique_ptr<PanelInfo> QZCController::createPanel(const std::string& title, const std::string& typeText, int panelId) const
{
    return {};
}

std::unique_ptr<PageInfo> QZCController::createPage(int panelId, const std::string& title, int pageId) const
{
    return {};
}

void QZCController::addPanel(const std::string& title, const std::string& typeText, const std::string& aspectRatioText, const std::string& displaySize)
{
    
}

void QZCController::addPage(int panelId, const std::string& title)
{
    
}

void QZCController::importPanels(PanelsInfo& panels)
{
    
}

void QZCController::removePanel(int panelId)
{
    
}

void QZCController::removePage(int panelId, int pageId)
{
    
}

void QZCController::setHomePage(int panelId, int pageId)
{
    
}

void QZCController::duplicatePages(int panelId, const std::vector<int>& pageIds)
{
    
}

void QZCController::duplicatePanels(const std::vector<int>& panelIds)
{
    
}

// None of the three pointers is followed, so null is accepted for each, and the sections stay
// unchanged with the caller.
bool QZCController::importSections(PanelsInfo* panels, DevicesInfo* devices, ImagesInfo* images)
{
    return false;
}

std::string QZCController::getEffectiveWidgetType(const std::string& typeText) const
{
    return std::string();
}

bool QZCController::isPaletteItemAllowed(const std::string& itemText) const
{
    return false;
}

bool QZCController::isWidgetTypeSupported(const std::string& typeText) const
{
    return false;
}

void QZCController::notifyPageContentChanged(int value)
{
    
}

// The return type is a reference, so the empty list must outlive the call. The function-local
// static does that; returning a temporary would leave the caller with a dangling reference. It is
// built on the first call and shared by later ones, and const keeps callers from filling it.
const Device::TextList& QZCController::getPhysicalValues(const std::string& model, const std::string& paramKey) const
{
    static const Device::TextList empty; return empty;
}

const Device::TextList& QZCController::getPhysicalValuesByNode(const std::string& model, const std::string& node) const
{
    static const Device::TextList empty; return empty;
}

// The element type differs from the two text lists above, so this needs its own static object and
// cannot share theirs.
const Device::IntegerList& QZCController::getParameterValueTexts(const std::string& model, const std::string& paramKey) const
{
    static const Device::IntegerList empty; return empty;
}

std::string QZCController::getPhysicalValueAt(const std::string& model, const std::string& paramKey, std::uint32_t index) const
{
    return std::string();
}

std::string QZCController::getPhysicalValueAtByNode(const std::string& model, const std::string& node, std::uint32_t index) const
{
    return std::string();
}

std::string QZCController::physicalValueForContact(const std::string& model, const std::string& paramKey, std::int32_t value) const
{
    return std::string();
}

// The result is a plain number, so a real contact value of -1 could not be told from "not found".
// Where that matters, contactValueFromText says it clearly with an empty optional.
std::int32_t QZCController::contactValueForPhysical(const std::string& model, const std::string& paramKey, const std::string& text) const
{
    return -1;
}

std::optional<std::int32_t> QZCController::contactValueFromText(const std::string& model, const std::string& paramKey, const std::string& text) const
{
    return {};
}

// The empty braces give an optional without a value, which is not the same as a contact value of
// 0. Check has_value before reading; value() throws std::bad_optional_access on an empty one.
std::optional<std::int32_t> QZCController::getContactValueAt(const std::string& model, const std::string& paramKey, std::uint32_t index) const
{
    return {};
}

std::optional<std::int32_t> QZCController::findContactValueAt(const std::string& model, const std::string& paramKey, std::uint32_t index) const
{
    return {};
}

int QZCController::getParameterValueIndex(const std::string& model, const std::string& paramKey, const std::string& text) const
{
    return -1;
}

int QZCController::indexOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const
{
    return -1;
}

// Unlike indexOfContactValue, which answers -1, this gives 0, which is also the first position of
// a list. A caller cannot detect a miss here and has to ask indexOfContactValue for that.
int QZCController::positionOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const
{
    return 0;
}

// The text comes back empty, not untranslated. A caller that wants the original as a fallback must
// keep it and choose it itself.
std::string QZCController::translateValue(const std::string& model, const std::string& paramKey, const std::string& text) const
{
    return std::string();
}

std::string QZCController::getInputUnit(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getTableMeans(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getTableMeansByNode(const std::string& model, const std::string& node) const
{
    return std::string();
}

std::string QZCController::getTableName(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getTableNameByNode(const std::string& model, const std::string& node) const
{
    return std::string();
}

// The map is left as the caller passed it, not cleared. Pass in a fresh one, or coefficients of an
// earlier parameter stay in it.
void QZCController::getScaleMap(Device::CoefficientMap& scale, const std::string& model, const std::string& paramKey, const std::string& level) const
{
    
}

bool QZCController::isInvertedOnOffTable(const std::string& model, const std::string& paramKey) const
{
    return false;
}

std::string QZCController::getParameterName(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getNameByNode(const std::string& model, const std::string& node) const
{
    return std::string();
}

std::string QZCController::getBehavior(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getBehaviorByNode(const std::string& model, const std::string& node) const
{
    return std::string();
}

std::string QZCController::getCommForm(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getCommFormByNode(const std::string& model, const std::string& node) const
{
    return std::string();
}

bool QZCController::isRecalltExParam(const std::string& model, const std::string& paramKey) const
{
    return false;
}

bool QZCController::isRecalltExNode(const std::string& model, const std::string& node) const
{
    return false;
}

bool QZCController::isReadOnly(const std::string& model, const std::string& paramKey) const
{
    return false;
}

bool QZCController::isSingleChannel(const std::string& model, const std::string& paramKey) const
{
    return false;
}

bool QZCController::isSingleChannelByNode(const std::string& model, const std::string& node) const
{
    return false;
}

void QZCController::getChannelCaptions(Device::ChannelCaptionList& captions, const std::string& model, const std::string& paramKey) const
{
    
}

std::int32_t QZCController::getChannelNum(const std::string& model, const std::string& paramKey, bool isX) const
{
    return 0;
}

std::int32_t QZCController::getChannelNumByNode(const std::string& model, const std::string& node, bool isX) const
{
    return 0;
}

std::string QZCController::getChannelLabel(const std::string& model, const std::string& paramKey, bool isX) const
{
    return std::string();
}

std::string QZCController::getChannelCountTable(const std::string& model, const std::string& paramKey, bool isX) const
{
    return std::string();
}

std::string QZCController::getChannelNameByNode(const std::string& model, const std::string& node, bool isX) const
{
    return std::string();
}

void QZCController::listChannelLabels(Device::TextList& labels, const std::string& model, const std::string& paramKeyOrNode, const std::string& channelName) const
{
    
}

std::string QZCController::getFirstParamKeyOfNode(const std::string& model, const std::string& node) const
{
    return std::string();
}

void QZCController::writeNodeDescription(Device::PropertyTree& tree, const std::string& model, const std::string& node) const
{
    
}

bool QZCController::hasAuto(const std::string& model) const
{
    return false;
}

std::string QZCController::getAutoLabel(const std::string& model) const
{
    return std::string();
}

std::string QZCController::getAutoType(const std::string& model) const
{
    return std::string();
}

void QZCController::getAutoIdRange(Device::TextList& ids, const std::string& model) const
{
    
}

void QZCController::getAppearanceTree(Device::PropertyTree& tree, const std::string& model) const
{
    
}

std::string QZCController::makeParamKeyForSameNode(const std::string& model, const std::string& paramKey, const ChannelSelection& selection) const
{
    return std::string();
}

std::string QZCController::getCommandAddress(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::formatCommandAddress(const std::string& model, const ParamQuery& query)
{
    return std::string();
}

// The limit is text and may be empty, as from getMinimumValue. Check before converting: std::stoi
// on an empty string throws std::invalid_argument.
std::string QZCController::getMaximumValue(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getMinimumValue(const std::string& model, const std::string& paramKey) const
{
    return std::string();
}

std::string QZCController::getPhysicalValueAtRatio(const std::string& model, const std::string& paramKey, float ratio) const
{
    return std::string();
}

bool QZCController::isStatelessParameter(const std::string& model, const std::string& paramKey) const
{
    return false;
}

bool QZCController::getSourceWidgetProperties(const std::string& model, const std::string& paramKey) const
{
    return false;
}

void QZCController::applySourceWidgetProperties(const std::string& model, const std::string& paramKey, DictionaryType& properties) const
{
    
}

void QZCController::copySourceBaseValues(const std::string& model, const std::string& paramKey, DictionaryType& properties) const
{
    
}

void QZCController::getModelsByClassify(Device::TextList& models, const std::string& classify) const
{
    
}

void QZCController::getClassifies(Device::TextList& classifies) const
{
    
}

// On false the properties are unchanged, so a caller can drop the assignment without restoring
// anything.
bool QZCController::makeNodeAssignment(const std::string& model, const std::string& node, const ChannelSelection& channels, DictionaryType& properties) const
{
    return false;
}

bool QZCController::isSystemWidgetType(const std::string& model)
{
    return false;
}

bool QZCController::isComponentModel(const std::string& model)
{
    return false;
}

bool QZCController::isLineEditWidget(const DictionaryType& properties) const
{
    return false;
}

bool QZCController::isNumberedChannelEntry(const std::string& model, const std::string& entryName)
{
    return false;
}

bool QZCController::isNumberedCaption(const std::string& model, const std::string& captionName)
{
    return false;
}

// The list is not cleared on false, so dictionaries from an earlier drop remain in it. Use its
// content only after a true.
bool QZCController::importDragAndDropData(const std::string& payload, DictionaryTypeList& dictionaries) const
{
    return false;
}

// The tree is not walked, so a null pointer is accepted here and in the next two collectors. Their
// empty vectors let a range-for over the result run zero times.
std::vector<PanelInfo*> QZCController::collectPanels(const PanelsInfo* panels)
{
    return {};
}

std::vector<PageInfo*> QZCController::collectPages(const PanelsInfo* panels)
{
    return {};
}

std::vector<WidgetInfo*> QZCController::collectWidgets(const PanelsInfo* panels)
{
    return {};
}

// The result is not a running total: addToCounter(5) followed by subtractFromCounter(2) gives 0
// both times.
int QZCController::addToCounter(int amount)
{
    return 0;
}

int QZCController::subtractFromCounter(int amount)
{
    return 0;
}

// The message is not written, so on false it may be empty or hold an older text. Clear it before
// the call if it is to be shown.
bool QZCController::exportMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles)
{
    return false;
}

bool QZCController::importMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles)
{
    return false;
}
// Both handlers are replaced together, so passing an empty one removes the handler held before and
// does not keep it. Code that calls a stored handler must test it first, because calling an empty
// std::function throws. They are taken by value and moved, which saves a second copy of any
// captured state.
void QZCController::setStyleFileHandlers(StyleFileExport exporter, StyleFileImport importer)
{
    m_styleFileExport = std::move(exporter);
    m_styleFileImport = std::move(importer);
}

// An empty exporter switches the touch panel export off: exportPanel and transferFile test it
// before the call. They give it either a path or a byte vector and null for the other, so an
// exporter has to handle both forms.
void QZCController::setTouchPanelExport(TouchPanelExport exporter)
{
    m_touchPanelExport = std::move(exporter);
}

// The sender is taken by value, so a caller may keep its own share or move it in. A null pointer
// is accepted and replaces the sender set before.
void QZCController::setRequestSender(std::shared_ptr<IDeviceRequestSender> sender)
{
    m_requestSender = std::move(sender);
}

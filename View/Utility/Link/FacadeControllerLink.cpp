/*
 * Passes the calls of the view's seven link interfaces on to one ControllerFacade, mostly under a
 * slightly different method name and with the answer unchanged. A few methods adapt the data: they
 * convert byte containers, turn out-parameters into return values or reorder arguments. The link
 * keeps no project data of its own; what changes in it is the listener set inside
 * ScreenLockBridge. Screen locks travel the other way, from the facade to the bridge and on to the
 * listeners. The facade must outlive the link, because the destructor still calls it.
 */
#include "View/Utility/Link/FacadeControllerLink.h"

#include "Controller/ControllerFacade.h"
#include "Controller/IGlobalObserver.h"
#include "View/Utility/Link/IScreenLockListener.h"

#include <set>

// Hands the controller's screen lock to the listeners, walking a copy so a
// listener may remove itself.
class FacadeControllerLink::ScreenLockBridge : public IGlobalObserver
{
public:
    // Runs the listeners in the order of the set, which sorts by pointer and not by time of
    // registration, so no listener may rely on being called before another. A listener added
    // during the walk is not in the copy and first hears the next lock.
    void lockScreen() override
    {
        const std::set<IScreenLockListener*> copy = listeners;
        for (IScreenLockListener* listener : copy) {
            // A listener called earlier in the walk may have removed, and even destroyed, a later
            // one whose pointer is still in the copy. With A and B registered, if A's call removes
            // B, count gives 0 for B and B is skipped.
            if (listeners.count(listener))
                listener->lockScreen();
        }
    }

    // Plain pointers, not owned: a listener must be removed before it is destroyed, or the next
    // lock would call a dead object.
    std::set<IScreenLockListener*> listeners;
};

FacadeControllerLink::FacadeControllerLink(ControllerFacade& facade)
    : m_facade(facade)
    , m_screenLock(std::make_unique<ScreenLockBridge>())
{
    // The facade gets a plain pointer while the unique_ptr keeps the ownership here, so the
    // destructor has to take the registration back.
    m_facade.addGlobalObserver(m_screenLock.get());
}

FacadeControllerLink::~FacadeControllerLink()
{
    // Has to happen in the destructor body: the bridge is destroyed with the members right after
    // it, and the facade would otherwise be left with a pointer to a dead observer.
    m_facade.removeGlobalObserver(m_screenLock.get());
}

void FacadeControllerLink::install(FacadeControllerLink* link)
{
    // Each line converts the link to a different base class, so the pointers passed on can differ
    // in address although they name one object. A null link converts to null for each base. A
    // further link kind added to the class needs its own line here, or this method would leave
    // that kind uninstalled.
    ParameterLink::install(link);
    ValueTableLink::install(link);
    DeviceLink::install(link);
    PanelLink::install(link);
    ImageLink::install(link);
    AccessLink::install(link);
    SessionLink::install(link);
}

void FacadeControllerLink::notifyUserActivity()
{
    m_facade.notifyUserActivity();
}

int FacadeControllerLink::mode() const
{
    return m_facade.getMode();
}

void FacadeControllerLink::addScreenLockListener(IScreenLockListener* listener)
{
    // Inserting a listener that is already in the set changes nothing, so it is called once per
    // lock and a single remove is enough, however often it was added.
    m_screenLock->listeners.insert(listener);
}

void FacadeControllerLink::removeScreenLockListener(IScreenLockListener* listener)
{
    // Erasing an unknown listener does nothing, so a second remove does no harm. During a lock it
    // also cancels a call still to come, since the bridge looks in this set before each one.
    m_screenLock->listeners.erase(listener);
}

UnlockGuard& FacadeControllerLink::accessGuard()
{
    // Hands out the facade's own guard by reference and not a copy, so attempts made through this
    // link and those made on the facade's guard directly share one state.
    return m_facade.unlockGuard();
}

std::string FacadeControllerLink::projectAdminCode() const
{
    return m_facade.getProjectAdminCode();
}

std::string FacadeControllerLink::projectPowerUserCode() const
{
    return m_facade.getProjectPowerUserCode();
}

void FacadeControllerLink::setOpenType(int level)
{
    m_facade.setOpenType(level);
}

bool FacadeControllerLink::isModified() const
{
    return m_facade.isModified();
}

std::string FacadeControllerLink::monitoringServiceDestinationText() const
{
    return m_facade.getMonitoringServiceDestinationText();
}

std::string FacadeControllerLink::monitoringServiceIPAddress() const
{
    return m_facade.getMonitoringServiceIPAddress();
}

int FacadeControllerLink::monitoringServicePortNo() const
{
    return m_facade.getMonitoringServicePortNo();
}

int FacadeControllerLink::classifyUnitId(std::uint32_t deviceId) const
{
    return m_facade.classifyUnitId(deviceId);
}

std::string FacadeControllerLink::unitIdText(std::uint32_t deviceId) const
{
    return m_facade.getUnitIdText(deviceId);
}

unsigned FacadeControllerLink::unitIdLow16(std::uint32_t deviceId) const
{
    return m_facade.getUnitIdLow16(deviceId);
}

std::string FacadeControllerLink::deviceModelText(std::uint32_t deviceId) const
{
    return m_facade.getDeviceModelText(deviceId);
}

std::pair<int, int> FacadeControllerLink::currentPanelAndPage() const
{
    return m_facade.getCurrentPanelAndPage();
}

int FacadeControllerLink::controllerType(int panelId) const
{
    return m_facade.getControllerType(panelId);
}

std::string FacadeControllerLink::panelDisplaySize(int panelId) const
{
    return m_facade.getPanelDisplaySize(panelId);
}

std::string FacadeControllerLink::panelAspectRatioText(int panelId) const
{
    return m_facade.getPanelAspectRatioText(panelId);
}

bool FacadeControllerLink::openProjectFromData(const std::vector<char>& bytes)
{
    // The facade takes a QByteArray, so the whole vector is copied first: a project of 10 MB needs
    // another 10 MB during the call. An empty vector becomes an empty array, and the facade
    // decides the answer.
    return m_facade.openProjectFromData(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
}

int FacadeControllerLink::addImage(const QByteArray& bytes)
{
    // Only the pointer type changes; constData does not detach, so no bytes are copied on the way
    // to the facade. The length goes along separately, so zero bytes inside the image do not end
    // it.
    return m_facade.addImage(reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size()));
}

void FacadeControllerLink::setImageName(int imageId, const std::string& name)
{
    m_facade.setImageName(imageId, name);
}

QByteArray FacadeControllerLink::imageData(int imageId) const
{
    return m_facade.getImageData(imageId);
}

std::string FacadeControllerLink::imageName(int imageId) const
{
    return m_facade.getImageName(imageId);
}

std::vector<int> FacadeControllerLink::imageIds() const
{
    return m_facade.getImageIds();
}

void FacadeControllerLink::removeImage(int imageId)
{
    m_facade.removeImage(imageId);
}

void FacadeControllerLink::registerParameter(std::uint32_t deviceId, const std::string& address,
                                             const std::string& behavior, IParamObserver* observer)
{
    // The link keeps no record of registrations and does not own the observer. The caller has to
    // keep the four values so that it can pass them to unregisterParameter later.
    m_facade.registerParameter(deviceId, address, behavior, observer);
}

void FacadeControllerLink::unregisterParameter(std::uint32_t deviceId, const std::string& address,
                                               const std::string& behavior, IParamObserver* observer)
{
    m_facade.unregisterParameter(deviceId, address, behavior, observer);
}

void FacadeControllerLink::setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                                             const std::string& address)
{
    // The value goes on as given; it is not compared with minimumValue or maximumValue at this
    // level.
    m_facade.setParameterValue(value, commForm, deviceId, address);
}

void FacadeControllerLink::setParameterValueByStep(int listIndex, const std::string& commForm,
                                                   std::uint32_t deviceId, const std::string& address,
                                                   const std::string& parameterId, const std::string& model)
{
    // Here parameterId comes before model, the reverse of lookups such as behavior(model,
    // parameterId). Both are strings, so a swapped pair would still compile.
    m_facade.setParameterValueByStep(listIndex, commForm, deviceId, address, parameterId, model);
}

void FacadeControllerLink::directPlay(const std::string& value, const std::string& commForm,
                                      const std::string& behavior, std::uint32_t deviceId,
                                      const std::string& address)
{
    // The behavior text sits between commForm and deviceId, while recall goes from commForm
    // straight to deviceId.
    m_facade.directPlay(value, commForm, behavior, deviceId, address);
}

void FacadeControllerLink::sendCallControl(const std::string& value, int action, std::uint32_t deviceId,
                                           const std::string& address)
{
    m_facade.sendCallControl(value, action, deviceId, address);
}

bool FacadeControllerLink::requestListInfo(int operation, int argument, std::uint32_t deviceId)
{
    return m_facade.requestListInfo(operation, argument, deviceId);
}

void FacadeControllerLink::sendTransport(int operation, std::uint32_t deviceId)
{
    m_facade.sendTransport(operation, deviceId);
}

void FacadeControllerLink::recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                                  const std::string& address)
{
    m_facade.recall(value, commForm, deviceId, address);
}

std::string FacadeControllerLink::behavior(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getBehavior(model, parameterId);
}

std::string FacadeControllerLink::commForm(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getCommForm(model, parameterId);
}

std::vector<std::string> FacadeControllerLink::physicalValues(const std::string& model,
                                                              const std::string& parameterId) const
{
    return m_facade.getPhysicalValues(model, parameterId);
}

std::string FacadeControllerLink::minimumValue(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getMinimumValue(model, parameterId);
}

std::string FacadeControllerLink::maximumValue(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getMaximumValue(model, parameterId);
}

std::string FacadeControllerLink::physicalValueAtRatio(const std::string& model, const std::string& parameterId,
                                                       float ratio) const
{
    // The ratio is passed on without clamping.
    return m_facade.getPhysicalValueAtRatio(model, parameterId, ratio);
}

int FacadeControllerLink::parameterValueIndex(const std::string& model, const std::string& parameterId,
                                              const std::string& text) const
{
    return m_facade.getParameterValueIndex(model, parameterId, text);
}

std::int32_t FacadeControllerLink::contactValueForPhysical(const std::string& model, const std::string& parameterId,
                                                           const std::string& text) const
{
    return m_facade.contactValueForPhysical(model, parameterId, text);
}

std::vector<std::pair<std::string, std::string>> FacadeControllerLink::channelCaptions(
    const std::string& model, const std::string& parameterId) const
{
    // The facade fills a list handed in by reference. The list is new for each call, so the caller
    // gets an empty one when nothing is added, and no entries left from an earlier parameter.
    Device::ChannelCaptionList captions;
    m_facade.getChannelCaptions(captions, model, parameterId);
    return captions;
}

std::string FacadeControllerLink::parameterName(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getParameterName(model, parameterId);
}

std::string FacadeControllerLink::commandAddress(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getCommandAddress(model, parameterId);
}

bool FacadeControllerLink::isReadOnly(const std::string& model, const std::string& parameterId) const
{
    return m_facade.isReadOnly(model, parameterId);
}

bool FacadeControllerLink::isStatelessParameter(const std::string& model, const std::string& parameterId) const
{
    // The facade's method has a quite different name, but its bool is used unchanged as the
    // stateless answer. A change to what counts as stateless belongs there.
    return m_facade.getSourceWidgetProperties(model, parameterId);
}

bool FacadeControllerLink::isNoAssignIndicatorEnabled(int panelId) const
{
    return m_facade.isNoAssignIndicatorEnabled(panelId);
}

bool FacadeControllerLink::isOfflineIndicatorEnabled(int panelId) const
{
    return m_facade.isOfflineIndicatorEnabled(panelId);
}

std::vector<int> FacadeControllerLink::pageIds(int panelId) const
{
    return m_facade.getPageIds(panelId);
}

int FacadeControllerLink::homePageId(int panelId) const
{
    return m_facade.getHomePageId(panelId);
}

void FacadeControllerLink::lockScreen()
{
    // Asks the controller to lock. ScreenLockBridge::lockScreen has the same name but the opposite
    // direction: it passes a lock from the controller on to the listeners.
    m_facade.lockScreen();
}

void FacadeControllerLink::stopScreenLock()
{
    m_facade.stopScreenLock();
}

void FacadeControllerLink::setMode(int mode)
{
    m_facade.setMode(mode);
}

std::vector<std::int32_t> FacadeControllerLink::contactValues(const std::string& model,
                                                              const std::string& parameterId) const
{
    return m_facade.getContactValues(model, parameterId);
}

std::string FacadeControllerLink::inputUnit(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getInputUnit(model, parameterId);
}

char FacadeControllerLink::inputSiPrefix(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getInputSiPrefix(model, parameterId);
}

std::string FacadeControllerLink::tableMeans(const std::string& model, const std::string& parameterId) const
{
    return m_facade.getTableMeans(model, parameterId);
}

std::string FacadeControllerLink::translateValue(const std::string& model, const std::string& parameterId,
                                                 const std::string& text) const
{
    return m_facade.translateValue(model, parameterId, text);
}

std::map<std::int32_t, std::string> FacadeControllerLink::scaleMap(const std::string& model,
                                                                   const std::string& parameterId,
                                                                   const std::string& level) const
{
    // Filled by reference as in channelCaptions, starting empty for each call. The result is
    // sorted by its integer key, so a caller walking it meets the marks in rising table position.
    Device::CoefficientMap marks;
    m_facade.getScaleMap(marks, model, parameterId, level);
    return marks;
}

std::string FacadeControllerLink::directPlayBehaviorCommand(const std::string& behaviorId) const
{
    return m_facade.getDirectPlayBehaviorCommand(behaviorId);
}

std::string FacadeControllerLink::directPlayTarget(const std::string& targetId, const std::string& modeId,
                                                   const std::string& targetName, bool fromTop,
                                                   const std::string& intervalText) const
{
    // The facade wants the target name second and the mode third, while this method takes them the
    // other way round. directPlayTarget("7", "2", "Song", ...) becomes playDirect("7", "Song",
    // "2", ...). All three are strings, so the compiler would not notice a lost swap.
    return m_facade.playDirect(targetId, targetName, modeId, fromTop, intervalText);
}

std::pair<std::string, std::string> FacadeControllerLink::widgetPreviewValue(const std::string& widgetType) const
{
    // Both texts start empty and are written through references, the first and then the second. If
    // the facade writes neither, the caller gets a pair of empty texts.
    std::pair<std::string, std::string> sample;
    m_facade.getWidgetPreviewValue(widgetType, sample.first, sample.second);
    return sample;
}

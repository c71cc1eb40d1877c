/*
 * Gathers seven separate link interfaces in one object, so that a caller can depend on just the
 * kind it uses while a single facade reference serves them all. The usual order is to construct
 * the link, install it, and call install with nullptr before destroying it, because installing
 * does not transfer ownership. Screen-lock listeners are kept in a private bridge object, which
 * the facade knows as an observer from construction to destruction. The overrides hold no cached
 * answers, so each query reflects what the facade says at that moment.
 */
#pragma once

#include "View/Utility/Link/AccessLink.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ImageLink.h"
#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Link/ParameterLink.h"
#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/Link/ValueTableLink.h"

#include <memory>

// A forward declaration is enough for the reference member, and it spares the includers of this
// header the facade's own header.
class ControllerFacade;

// The running program's links to the controller, all in one: every call
// forwards to the controller facade, the view's only way to the controller.
// Screen-lock listeners hear the controller's screen lock through a global
// observer that the link registers for its lifetime. Start-up creates one
// over ControllerFacade::getInstance() and installs it. GUI thread.
class FacadeControllerLink : public ParameterLink,
                             public ValueTableLink,
                             public DeviceLink,
                             public PanelLink,
                             public ImageLink,
                             public AccessLink,
                             public SessionLink
{
public:
    // Registers the screen-lock bridge with the facade at once, so locks are heard even before
    // install is called.
    explicit FacadeControllerLink(ControllerFacade& facade);
    // Defined in the .cpp file, where ScreenLockBridge is a complete type; the unique_ptr could
    // not delete it from here. It removes the observer but does not uninstall the link.
    ~FacadeControllerLink() override;
    // The observer registration and the installed pointers belong to one object at one address.
    // Deleting the copy operations also keeps the compiler from supplying moves, so that address
    // stays the same for the link's whole life.
    FacadeControllerLink(const FacadeControllerLink&) = delete;
    FacadeControllerLink& operator=(const FacadeControllerLink&) = delete;

    // Installs the link (not owned) as the link of every kind; nullptr
    // restores the "no project" answers of every kind.
    static void install(FacadeControllerLink* link);

    void notifyUserActivity() override;
    int mode() const override;
    // The listener is not owned and has to be removed before it is destroyed.
    void addScreenLockListener(IScreenLockListener* listener) override;
    void removeScreenLockListener(IScreenLockListener* listener) override;
    std::string projectAdminCode() const override;
    std::string projectPowerUserCode() const override;
    void setOpenType(int level) override;
    bool isModified() const override;
    // The reference points into the facade, so it must not be used after the facade is gone.
    UnlockGuard& accessGuard() override;
    std::string monitoringServiceDestinationText() const override;
    std::string monitoringServiceIPAddress() const override;
    int monitoringServicePortNo() const override;
    int classifyUnitId(std::uint32_t deviceId) const override;
    std::string unitIdText(std::uint32_t deviceId) const override;
    unsigned unitIdLow16(std::uint32_t deviceId) const override;
    std::string deviceModelText(std::uint32_t deviceId) const override;
    std::pair<int, int> currentPanelAndPage() const override;
    int controllerType(int panelId) const override;
    std::string panelDisplaySize(int panelId) const override;
    std::string panelAspectRatioText(int panelId) const override;
    // Takes a vector, unlike the image methods, which use QByteArray; the bytes are copied into a
    // QByteArray for the facade.
    bool openProjectFromData(const std::vector<char>& bytes) override;
    int addImage(const QByteArray& bytes) override;
    void setImageName(int imageId, const std::string& name) override;
    QByteArray imageData(int imageId) const override;
    std::string imageName(int imageId) const override;
    std::vector<int> imageIds() const override;
    void removeImage(int imageId) override;

    void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                           IParamObserver* observer) override;
    // Takes the same four values as registerParameter, since the link itself stores nothing about
    // a registration.
    void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                             IParamObserver* observer) override;
    void setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                           const std::string& address) override;
    // Mind the order at the end: parameterId, then model.
    void setParameterValueByStep(int listIndex, const std::string& commForm, std::uint32_t deviceId,
                                 const std::string& address, const std::string& parameterId,
                                 const std::string& model) override;
    void directPlay(const std::string& value, const std::string& commForm, const std::string& behavior,
                    std::uint32_t deviceId, const std::string& address) override;
    void sendCallControl(const std::string& value, int action, std::uint32_t deviceId,
                         const std::string& address) override;
    // Returns the facade's bool, whereas the send methods around it return nothing.
    bool requestListInfo(int operation, int argument, std::uint32_t deviceId) override;
    void sendTransport(int operation, std::uint32_t deviceId) override;
    void recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                const std::string& address) override;

    std::string behavior(const std::string& model, const std::string& parameterId) const override;
    std::string commForm(const std::string& model, const std::string& parameterId) const override;
    std::vector<std::string> physicalValues(const std::string& model, const std::string& parameterId) const override;
    std::string minimumValue(const std::string& model, const std::string& parameterId) const override;
    std::string maximumValue(const std::string& model, const std::string& parameterId) const override;
    std::string physicalValueAtRatio(const std::string& model, const std::string& parameterId,
                                     float ratio) const override;
    int parameterValueIndex(const std::string& model, const std::string& parameterId,
                            const std::string& text) const override;
    std::int32_t contactValueForPhysical(const std::string& model, const std::string& parameterId,
                                         const std::string& text) const override;
    std::vector<std::pair<std::string, std::string>> channelCaptions(const std::string& model,
                                                                      const std::string& parameterId) const override;
    std::string parameterName(const std::string& model, const std::string& parameterId) const override;
    std::string commandAddress(const std::string& model, const std::string& parameterId) const override;
    bool isReadOnly(const std::string& model, const std::string& parameterId) const override;
    bool isStatelessParameter(const std::string& model, const std::string& parameterId) const override;
    bool isNoAssignIndicatorEnabled(int panelId) const override;
    bool isOfflineIndicatorEnabled(int panelId) const override;

    std::vector<int> pageIds(int panelId) const override;
    int homePageId(int panelId) const override;
    // Called by the view to start a lock; listeners added with addScreenLockListener hear of one
    // through the bridge instead.
    void lockScreen() override;
    void stopScreenLock() override;
    void setMode(int mode) override;
    std::vector<std::int32_t> contactValues(const std::string& model, const std::string& parameterId) const override;
    std::string inputUnit(const std::string& model, const std::string& parameterId) const override;
    char inputSiPrefix(const std::string& model, const std::string& parameterId) const override;
    std::string tableMeans(const std::string& model, const std::string& parameterId) const override;
    std::string translateValue(const std::string& model, const std::string& parameterId,
                               const std::string& text) const override;
    std::map<std::int32_t, std::string> scaleMap(const std::string& model, const std::string& parameterId,
                                                 const std::string& level) const override;
    std::string directPlayBehaviorCommand(const std::string& behaviorId) const override;
    // The order is target id, mode id, target name; the facade's playDirect takes the name before
    // the mode, and the .cpp file swaps them.
    std::string directPlayTarget(const std::string& targetId, const std::string& modeId,
                                 const std::string& targetName, bool fromTop,
                                 const std::string& intervalText) const override;
    // Returns by value the two texts that the facade delivers through out-parameters.
    std::pair<std::string, std::string> widgetPreviewValue(const std::string& widgetType) const override;

private:
    // Only declared here, so that IGlobalObserver and the listener set stay out of this header.
    class ScreenLockBridge;

    // Not owned, and must outlive the link. Being a reference, it lets the const methods above
    // call facade methods that are not const.
    ControllerFacade& m_facade;
    // Held on the heap through a pointer because the type is incomplete here. The facade holds the
    // same address, so the bridge must not be replaced while it is registered.
    std::unique_ptr<ScreenLockBridge> m_screenLock;
};

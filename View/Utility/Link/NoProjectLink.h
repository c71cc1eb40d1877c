/*
 * Implements the pure functions of seven link interfaces with fixed answers or empty bodies, so
 * view code can use Link::current() without testing for null. One object serves all the kinds
 * through multiple inheritance. Each kind still has its own installed slot, so a fake derived from
 * this class must be installed once for each kind it is to replace. Two functions differ from the
 * rest: unitIdLow16 computes its answer from the argument, and accessGuard hands out a member that
 * callers can change.
 */
#pragma once

#include "View/Utility/Link/AccessLink.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ImageLink.h"
#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Link/ParameterLink.h"
#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/Link/ValueTableLink.h"

// The controller's answers with no project open, for every link kind: empty
// texts and lists, 0, -1 where a position or an id is asked, false, and no
// effect. Link::current() answers with it while no link of that kind is
// installed; a test fake may derive from it and override only what its
// code asks. GUI thread.
class NoProjectLink : public ParameterLink,
                      public ValueTableLink,
                      public DeviceLink,
                      public PanelLink,
                      public ImageLink,
                      public AccessLink,
                      public SessionLink
{
public:
    // The one object Link::current() falls back on.
    static NoProjectLink& instance();

    // ParameterLink
    void registerParameter(std::uint32_t, const std::string&, const std::string&, IParamObserver*) override {}
    // Matches a registerParameter that drops its pointer, so the promise of no further calls on
    // the observer holds without any bookkeeping.
    void unregisterParameter(std::uint32_t, const std::string&, const std::string&, IParamObserver*) override {}
    void setParameterValue(std::int32_t, const std::string&, std::uint32_t, const std::string&) override {}
    void setParameterValueByStep(int, const std::string&, std::uint32_t, const std::string&, const std::string&,
                                 const std::string&) override
    {
    }
    void directPlay(const std::string&, const std::string&, const std::string&, std::uint32_t,
                    const std::string&) override
    {
    }
    void sendCallControl(const std::string&, int, std::uint32_t, const std::string&) override {}
    // False tells the caller that no answer will come, so it must not wait for a list.
    bool requestListInfo(int, int, std::uint32_t) override { return false; }
    void sendTransport(int, std::uint32_t) override {}
    void recall(const std::string&, const std::string&, std::uint32_t, const std::string&) override {}

    // ValueTableLink
    std::string behavior(const std::string&, const std::string&) const override { return {}; }
    std::string commForm(const std::string&, const std::string&) const override { return {}; }
    std::vector<std::string> physicalValues(const std::string&, const std::string&) const override { return {}; }
    std::string minimumValue(const std::string&, const std::string&) const override { return {}; }
    std::string maximumValue(const std::string&, const std::string&) const override { return {}; }
    std::string physicalValueAtRatio(const std::string&, const std::string&, float) const override { return {}; }
    // -1 and not 0, because 0 is the first position of a real list.
    int parameterValueIndex(const std::string&, const std::string&, const std::string&) const override { return -1; }
    // A caller can't tell this 0 from a table entry whose raw value is 0; parameterValueIndex is
    // the call that separates a missing text from a found one.
    std::int32_t contactValueForPhysical(const std::string&, const std::string&, const std::string&) const override
    {
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> channelCaptions(const std::string&,
                                                                     const std::string&) const override
    {
        return {};
    }
    std::string parameterName(const std::string&, const std::string&) const override { return {}; }
    std::string commandAddress(const std::string&, const std::string&) const override { return {}; }
    // False is also the answer for a parameter nobody knows, so it does not prove that a value can
    // be written.
    bool isReadOnly(const std::string&, const std::string&) const override { return false; }
    bool isStatelessParameter(const std::string&, const std::string&) const override { return false; }
    std::vector<std::int32_t> contactValues(const std::string&, const std::string&) const override { return {}; }
    std::string inputUnit(const std::string&, const std::string&) const override { return {}; }
    // The null character stands for no prefix, so a typed number is not scaled.
    char inputSiPrefix(const std::string&, const std::string&) const override { return '\0'; }
    std::string translateValue(const std::string&, const std::string&, const std::string&) const override { return {}; }
    std::map<std::int32_t, std::string> scaleMap(const std::string&, const std::string&,
                                                 const std::string&) const override
    {
        return {};
    }
    std::string tableMeans(const std::string&, const std::string&) const override { return {}; }
    std::string directPlayBehaviorCommand(const std::string&) const override { return {}; }
    std::string directPlayTarget(const std::string&, const std::string&, const std::string&, bool,
                                 const std::string&) const override
    {
        return {};
    }
    // An empty model and an empty parameter id; passing the pair on to the other functions of this
    // object gives their usual empty answers.
    std::pair<std::string, std::string> widgetPreviewValue(const std::string&) const override { return {}; }

    // DeviceLink
    std::string deviceModelText(std::uint32_t) const override { return {}; }
    int classifyUnitId(std::uint32_t) const override { return 0; }
    std::string unitIdText(std::uint32_t) const override { return {}; }
    // Needs no project, as the answer lies in the id itself: the mask keeps the low 16 bits, so
    // 0x00010203 gives 0x0203, which is 515.
    unsigned unitIdLow16(std::uint32_t deviceId) const override { return deviceId & 0xFFFFu; }

    // PanelLink
    std::pair<int, int> currentPanelAndPage() const override { return {-1, -1}; }
    int controllerType(int) const override { return 0; }
    std::string panelDisplaySize(int) const override { return {}; }
    std::string panelAspectRatioText(int) const override { return {}; }
    std::vector<int> pageIds(int) const override { return {}; }
    // 0 means that the panel has no home page, unlike currentPanelAndPage, where -1 marks a
    // missing panel or page.
    int homePageId(int) const override { return 0; }
    bool isNoAssignIndicatorEnabled(int) const override { return false; }
    bool isOfflineIndicatorEnabled(int) const override { return false; }

    // ImageLink
    int addImage(const QByteArray&) override { return -1; }
    void setImageName(int, const std::string&) override {}
    // Empty bytes are also what an unknown id gives, so callers need no separate case for a closed
    // project.
    QByteArray imageData(int) const override { return {}; }
    std::string imageName(int) const override { return {}; }
    // Agrees with addImage, which stores nothing and answers -1: the list stays empty however many
    // images were offered.
    std::vector<int> imageIds() const override { return {}; }
    void removeImage(int) override {}

    // AccessLink
    std::string projectAdminCode() const override { return {}; }
    std::string projectPowerUserCode() const override { return {}; }
    void setOpenType(int) override {}
    bool isModified() const override { return false; }
    // A guard of this object's own.
    UnlockGuard& accessGuard() override { return m_accessGuard; }

    // SessionLink
    int mode() const override { return 0; }
    // The request is dropped, so mode() still answers 0 afterwards; code that sets a mode and
    // reads it back needs a fake that remembers it.
    void setMode(int) override {}
    void notifyUserActivity() override {}
    // Reaches no listener, since addScreenLockListener keeps none; a test of dialogs closing on a
    // lock has to override both functions.
    void lockScreen() override {}
    void stopScreenLock() override {}
    // The pointer is not stored, so a listener may be destroyed without being removed from this
    // object.
    void addScreenLockListener(IScreenLockListener*) override {}
    void removeScreenLockListener(IScreenLockListener*) override {}
    // False reports that the project did not open; the bytes are not looked at.
    bool openProjectFromData(const std::vector<char>&) override { return false; }
    std::string monitoringServiceDestinationText() const override { return {}; }
    std::string monitoringServiceIPAddress() const override { return {}; }
    int monitoringServicePortNo() const override { return 0; }

private:
    // The data member of this class, returned by reference from accessGuard(). In the shared
    // instance() its state lasts for the whole process and is seen by every caller that falls back
    // on it, while a fake derived from this class has a guard of its own.
    UnlockGuard m_accessGuard;
};

#pragma once

#include "View/Utility/Link/IScreenLockListener.h"
#include "View/Utility/Link/NoProjectLink.h"
#include "tests/Support/NextModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <map>
#include <set>

// A controller link whose answers the test sets, recording what the shell
// asks of it. Installed, as the link of each kind it implements, while it
// exists.
class FakeControllerLink : public NoProjectLink
{
public:
    // Keep one instance alive at a time: the destructor clears the links without checking which
    // fake is installed, so destroying one fake would also disconnect another.
    FakeControllerLink() { install(this); }
    ~FakeControllerLink() override { install(nullptr); }

    void notifyUserActivity() override { ++activityReports; }
    int mode() const override { return currentMode; }
    void addScreenLockListener(IScreenLockListener* listener) override { lockListeners.insert(listener); }
    void removeScreenLockListener(IScreenLockListener* listener) override { lockListeners.erase(listener); }
    // Locks the screen as the controller does: every listener hears it.
    void lockScreen() override
    {
        // The loop runs over a copy because a listener may add or remove listeners while it is
        // called, which could invalidate an iterator into the set. A listener removed during the
        // round is still called, so it has to live until the round ends.
        const std::set<IScreenLockListener*> copy = lockListeners;
        for (IScreenLockListener* listener : copy)
            listener->lockScreen();
    }

    std::string projectAdminCode() const override { return adminCode; }
    std::string projectPowerUserCode() const override { return powerUserCode; }
    void setOpenType(int level) override { openType = level; }
    bool isModified() const override { return modified; }

    std::string monitoringServiceDestinationText() const override { return monitoringDestination; }
    std::string monitoringServiceIPAddress() const override { return monitoringAddress; }
    int monitoringServicePortNo() const override { return monitoringPort; }

    int classifyUnitId(std::uint32_t id) const override { return addressIds.count(id) ? 1 : 0; }
    std::string unitIdText(std::uint32_t id) const override
    {
        const auto found = addressIds.find(id);
        return found == addressIds.end() ? std::string() : found->second;
    }
    std::string deviceModelText(std::uint32_t id) const override { return id == 7 ? "MTX5-D" : ""; }

    // Panel 3 is the only panel with settable properties; for other ids the three queries below
    // give 0 or empty text.
    std::pair<int, int> currentPanelAndPage() const override { return {3, 1}; }
    int controllerType(int panelId) const override { return panelId == 3 ? currentControllerType : 0; }
    std::string panelDisplaySize(int panelId) const override { return panelId == 3 ? displaySize : ""; }
    std::string panelAspectRatioText(int panelId) const override { return panelId == 3 ? aspectRatio : ""; }

    bool openProjectFromData(const std::vector<char>& bytes) override
    {
        handedOver = bytes;
        ++openFromDataCalls;
        return openFromDataResult;
    }

    int addImage(const QByteArray& bytes) override
    {
        // Refused calls count too, so a test can tell a refusal from no attempt.
        ++addImageCalls;
        if (images.size() >= imageCapacity)
            return -1;
        // Takes the lowest free id: with images 0 and 2 stored, the next one gets 1.
        int id = 0;
        while (images.count(id))
            ++id;
        images[id] = bytes;
        return id;
    }
    void setImageName(int id, const std::string& name) override { imageNames[id] = name; }
    QByteArray imageData(int id) const override
    {
        const auto found = images.find(id);
        return found == images.end() ? QByteArray() : found->second;
    }
    std::string imageName(int id) const override
    {
        const auto found = imageNames.find(id);
        return found == imageNames.end() ? std::string() : found->second;
    }
    std::vector<int> imageIds() const override
    {
        std::vector<int> ids;
        for (const auto& entry : images)
            ids.push_back(entry.first);
        return ids;
    }
    // The entry in imageNames stays, so imageName still answers for a removed id.
    void removeImage(int id) override { images.erase(id); }

    static void install(FakeControllerLink* link)
    {
        // The class names are needed: a plain install(link) here would call this function again
        // without end.
        SessionLink::install(link);
        AccessLink::install(link);
        DeviceLink::install(link);
        PanelLink::install(link);
        ImageLink::install(link);
    }

    int activityReports = 0;
    int currentMode = 1;
    std::set<IScreenLockListener*> lockListeners;
    std::string adminCode;
    std::string powerUserCode;
    // Stays at -1 until setOpenType is called.
    int openType = -1;
    bool modified = false;
    std::string monitoringDestination;
    std::string monitoringAddress;
    int monitoringPort = 0;
    std::map<std::uint32_t, std::string> addressIds;
    int currentControllerType = 0;
    std::string displaySize;
    std::string aspectRatio;
    std::vector<char> handedOver;
    int openFromDataCalls = 0;
    bool openFromDataResult = true;
    std::map<int, QByteArray> images;
    std::map<int, std::string> imageNames;
    // Set it to 0 to make the next addImage return -1.
    std::size_t imageCapacity = 1000;
    int addImageCalls = 0;
};

// Runs the action on the next modal dialog once it shows, from inside its
// event loop; gives up after five seconds.
inline void onNextModalDialog(std::function<void(QDialog*)> action)
{
    // The lambda keeps its own copy of the action, since it runs after this function has returned.
    onNextDialog<QDialog>([action](QDialog& dialog) { action(&dialog); });
}

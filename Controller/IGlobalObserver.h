#pragma once

#include <string>

// Application-wide events of the controller. Every operation has an empty
// default, so an implementer overrides only what it acts on. Called on the
// GUI thread.
class IGlobalObserver
{
public:
    virtual void setupApplied() {}
    virtual void projectSavedAs(std::string /*path*/) {}
    virtual void modeChanged(int /*mode*/) {}
    virtual void showNetworkSetting() {}
    virtual void retryConnectionNetwork() {}
    virtual void networkSettingsChanged() {}
    virtual void projectPathChanged(int /*value*/) {}
    virtual void fileOperationFailed(int /*code*/) {}
    virtual void errorOccurred(int /*code*/) {}
    virtual void minimizeWindow() {}
    virtual void toggleMaximizeWindow() {}
    virtual void closeWindow() {}
    virtual void lockScreen() {}
    virtual void unlockScreen() {}
    virtual void incorrectPassCode() {}
    virtual void resetScreenLockTimer() {}
    virtual void stopScreenLock() {}
    virtual void showNetworkSettingForNewFile() {}
    virtual ~IGlobalObserver() = default;
};

#pragma once

// Something that must react when the controller locks the screen: open
// dialogs close themselves. The session link reaches listeners on the GUI
// thread.
class IScreenLockListener
{
public:
    virtual ~IScreenLockListener() = default;
    virtual void lockScreen() = 0;
};

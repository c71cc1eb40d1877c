#pragma once

class QWidget;

// The checks that guard the operator's way out of a running controller.
namespace Common {

// Asks for an access level and code; true when the code equals the open
// project's code of that level (administrator 1, power user 2; compared in
// constant time, exactly: no trimming, no case folding). Success stores the
// level as the controller's open type; a wrong code or no level shows
// "Failed to authenticate"; a cancelled dialog answers false quietly.
bool authenticate(QWidget* parent);
// The same check under the name the setup and page-control code call it by.
inline bool checkPassCode(QWidget* parent)
{
    return authenticate(parent);
}

// Before the project is closed: true at once when it has no changes;
// otherwise asks Save / Don't Save / Cancel and answers whether closing may
// go on (Save that fails or is cancelled, and Cancel, answer false).
bool confirmSaveChanges(QWidget* parent);

} // namespace Common

#pragma once

#include <QString>

#include <chrono>
#include <optional>

class QWidget;

// The checks that guard the operator's way out of a running controller.
// Every access code goes through the controller's one guard
// (AccessLink::accessGuard): constant-time comparison, and after five
// wrong codes on any road every attempt is refused for 30 seconds.
namespace Common {

// Asks for an access level and code; the level (administrator 1, power user
// 2) when the code equals the open project's code of that level (exactly:
// no trimming, no case folding). While attempts are refused it asks nothing
// and says how long to wait; a wrong code or no level shows "Failed to
// authenticate" (or how long to wait, when that attempt started the
// back-off); a cancelled dialog answers nothing quietly. The entered code
// and the copy of the stored one are wiped.
std::optional<int> checkAccessCode(QWidget* parent);
// checkAccessCode, and success stores the level as the controller's open type.
bool authenticate(QWidget* parent);
// The same check under the name the setup and page-control code call it by.
inline bool checkPassCode(QWidget* parent)
{
    return authenticate(parent);
}

// While access-code attempts are refused: shows how long to wait and
// answers true. Otherwise shows nothing and answers false.
bool showAccessWait(QWidget* parent);
// What every road says after a refused code: how long to wait when
// attempts are now refused (that code may have started the back-off),
// else "Failed to authenticate".
QString wrongCodeMessage();
// Shows wrongCodeMessage in an error box.
void showWrongCode(QWidget* parent);
// The text that says how long to wait.
QString accessWaitMessage(std::chrono::seconds wait);

// Before the project is closed: true at once when it has no changes;
// otherwise asks Save / Don't Save / Cancel and answers whether closing may
// go on (Save that fails or is cancelled, and Cancel, answer false).
bool confirmSaveChanges(QWidget* parent);

} // namespace Common

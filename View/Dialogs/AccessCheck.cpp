/*
 * Turns an entered access code into an access level, a message box or the controller's open type,
 * and settles unsaved changes before a close. A request runs from the prompt callback through
 * codeMatches to the controller's guard, and a refusal ends in showWrongCode. The wrong-code text
 * depends on the wait the guard reports, so it has to be fetched after the attempt. Prompting and
 * saving go through ShellHooks callbacks that may be unset: without a prompt there is no level,
 * and without a save callback the close is refused.
 */
#include "View/Dialogs/AccessCheck.h"

#include "Controller/UnlockGuard.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Utility/Link/AccessLink.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/StringConversions.h"

#include <algorithm>
#include <string>

namespace Common {

namespace {

constexpr int administrator = 1;
constexpr int powerUser = 2;

void wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
}

bool codeMatches(int level, const std::string& entered)
{
    AccessLink& link = AccessLink::current();
    // A level other than 1 or 2 is refused before the guard is asked, so it makes no attempt
    // there.
    if (level != administrator && level != powerUser)
        return false;
    std::string stored = level == administrator ? link.projectAdminCode() : link.projectPowerUserCode();
    const bool matches = link.accessGuard().attempt(stored, entered);
    wipe(stored);
    return matches;
}

} // namespace

QString accessWaitMessage(std::chrono::seconds wait)
{
    return tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_MESSAGEWAIT")).arg(wait.count());
}

bool showAccessWait(QWidget* parent)
{
    const std::chrono::seconds wait = AccessLink::current().accessGuard().waitLeft();
    if (wait.count() <= 0)
        return false;
    CustomMessageBox::error(parent, accessWaitMessage(wait), tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
    return true;
}

QString wrongCodeMessage()
{
    const std::chrono::seconds wait = AccessLink::current().accessGuard().waitLeft();
    if (wait.count() > 0)
        return accessWaitMessage(wait);
    return tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_MESSAGEINCORRECTPASSCODE"));
}

void showWrongCode(QWidget* parent)
{
    CustomMessageBox::error(parent, wrongCodeMessage(), tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
}

std::optional<int> checkAccessCode(QWidget* parent)
{
    const ShellHooks& hooks = ShellHooks::instance();
    if (!hooks.promptForAccessCode || showAccessWait(parent))
        return std::nullopt;
    std::optional<AccessRequest> request = hooks.promptForAccessCode(parent);
    if (!request)
        return std::nullopt;
    const bool matches = codeMatches(request->level, request->code);
    wipe(request->code);
    if (!matches) {
        showWrongCode(parent);
        return std::nullopt;
    }
    return request->level;
}

bool authenticate(QWidget* parent)
{
    const std::optional<int> level = checkAccessCode(parent);
    if (!level)
        return false;
    AccessLink::current().setOpenType(*level);
    return true;
}

bool confirmSaveChanges(QWidget* parent)
{
    if (!AccessLink::current().isModified())
        return true;
    const int answer = CustomMessageBox::askSaveChanges(parent, QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV"),
                                                        QStringLiteral("ID_RESSTR_RECENTFILESAREA_SAVECHANGES"));
    if (answer == CustomMessageBox::DontSave)
        return true;
    // Whatever is neither Save nor Don't Save counts as Cancel and keeps the project open.
    if (answer != CustomMessageBox::Save)
        return false;
    const ShellHooks& hooks = ShellHooks::instance();
    const QString path = hooks.currentFilePath ? hooks.currentFilePath() : QString();
    // Without a path the project goes through Save As, where an empty result means that nothing
    // was saved. With a path, the save callback's own answer decides whether closing may go on.
    if (path.isEmpty())
        return hooks.saveAs && !hooks.saveAs(parent).isEmpty();
    return hooks.saveCurrentFile && hooks.saveCurrentFile(parent);
}

} // namespace Common

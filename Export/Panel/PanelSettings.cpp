/*
 * Holds one unlock code for the whole process and guards both reading and replacing it with the
 * same mutex.
 */
#include "Export/Panel/PanelSettings.h"

#include <mutex>

namespace QZTExport {

namespace {

std::mutex& settingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& unlockCode()
{
    static std::string code = "9274";
    return code;
}

} // namespace

std::string PanelSettings::defaultUnlockCode()
{
    // The result is copied before the lock is released, so callers never share the guarded string.
    std::lock_guard<std::mutex> lock(settingsMutex());
    return unlockCode();
}

void PanelSettings::setDefaultUnlockCode(const std::string& code)
{
    std::lock_guard<std::mutex> lock(settingsMutex());
    unlockCode() = code;
}

} // namespace QZTExport

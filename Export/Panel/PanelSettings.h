#pragma once

#include <string>

namespace QZTExport {

// Settings of the touch-panel model that a deployment may change.
class PanelSettings
{
public:
    // The unlock code of a new screen lock, which an exported file carries
    // when the controller's chosen screen lock has none ("9274" unless set).
    static std::string defaultUnlockCode();
    static void setDefaultUnlockCode(const std::string& code);
};

} // namespace QZTExport

#pragma once

#include "View/Utility/Link/InstalledLink.h"

#include <string>
#include <utility>
#include <vector>

// What the view reads of the open project's controllers (panels) and their
// pages. All calls come from the GUI thread.
class PanelLink : public InstalledLink<PanelLink>
{
public:
    virtual ~PanelLink() = default;

    // The current controller (panel) and page; -1 for none.
    virtual std::pair<int, int> currentPanelAndPage() const = 0;
    virtual int controllerType(int panelId) const = 0;
    virtual std::string panelDisplaySize(int panelId) const = 0;
    virtual std::string panelAspectRatioText(int panelId) const = 0;
    // The panel's page ids in panel order; empty for an unknown panel.
    virtual std::vector<int> pageIds(int panelId) const = 0;
    // The panel's home page id; 0 when it has none.
    virtual int homePageId(int panelId) const = 0;
    // The status icons' display options of a panel.
    virtual bool isNoAssignIndicatorEnabled(int panelId) const = 0;
    virtual bool isOfflineIndicatorEnabled(int panelId) const = 0;
};

#pragma once

#include "View/Dialogs/CustomDialog.h"

class QLabel;
class QStackedWidget;

// The frame every list button's pop-up shares: a movable dialog of fixed
// size whose content is a stack of two pages, the kind's own page and a
// "Device is offline" page (current until the first refresh). Created by
// its control on first use, run modally, hidden when closed.
class ListPopupDialog : public CustomDialog
{
    Q_OBJECT

public:
    ListPopupDialog(QWidget* parent, bool backButton);

    double aspectRatio() const override { return 0; }
    bool hasBackButton() const override { return m_backButton; }

    // Reads the control again: title, page, content.
    virtual void updateView() = 0;

    // 0 the kind's page, 1 the offline page.
    int currentPage() const;

protected:
    // Installs the kind's page (call once, from the derived constructor).
    void installPage(QWidget* page);
    void showOnlinePage(bool online);

private:
    const bool m_backButton;
    QStackedWidget* m_stack = nullptr;
};

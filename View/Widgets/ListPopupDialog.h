#pragma once

#include "View/Dialogs/CustomDialog.h"

class QStackedWidget;

// The frame every list button's pop-up shares: a movable dialog of fixed
// size whose content is a stack of pages: the kind's own page, a "Device is
// offline" page (current until the first refresh) and, for a kind that
// gives one, a text that says its page has nothing to show. Created by its
// control on first use, run modally, hidden when closed. It opens centred
// over the page every time.
class ListPopupDialog : public CustomDialog
{
    Q_OBJECT

public:
    enum Page { KindPage = 0, OfflinePage = 1, EmptyPage = 2 };

    ListPopupDialog(QWidget* parent, bool backButton);

    double aspectRatio() const override { return 0; }
    bool hasBackButton() const override { return m_backButton; }

    // Reads the control again: title, page, content.
    virtual void updateView() = 0;

    // One of Page.
    int currentPage() const;

protected:
    // Installs the kind's page (call once, from the derived constructor);
    // `emptyText`, when given, shows in its place while it has nothing.
    void installPage(QWidget* page, const QString& emptyText = QString());
    // The kind's page while online (its empty text when `empty` and it has
    // one), else the offline page.
    void showOnlinePage(bool online, bool empty = false);
    bool opensCentred() const override { return true; }

private:
    const bool m_backButton;
    QStackedWidget* m_stack = nullptr;
};

#pragma once

#include "View/Widgets/ButtonControlBase.h"

#include <QPointer>

#include <string>

class QGraphicsView;

// The page-control button's control: an accepted touch jumps to a page of
// the current panel (WIDGET_CONTROL_PAGEID), to the panel's home page, locks
// the screen, or, after an administrator or power-user pass code, closes the
// controller file (WIDGET_CONTROL_PAGECONTROLACTION). No device parameters;
// the button shows the off look once touched.
//
// Jumps only go to pages the panel has: a panel without a home page makes
// "home" do nothing. "Close" takes only authority level 1 or 2 with that
// level's code. The page jump is queued to the widget holding the first
// view of the button's scene (an IPageJumpTarget); without one nothing
// happens. GUI thread.
class ButtonControlPageControl : public ButtonControlBase
{
public:
    ButtonControlPageControl(IWidget* widget, StatusIndicator* statusIndicator);

    void pressed() override;

    // A page jump to a page of the current panel, or another non-empty action.
    bool isTargetValid() const;

private:
    void closeControllerFile();
    void jumpToPage(int pageId);
    QGraphicsView* view();

    int m_pageId = -1;
    std::string m_action;
    QPointer<QGraphicsView> m_view;
};

#pragma once

#include <QWidget>

class Actions;
class CustomToolBar;

// The start page's tool bar: a dark strip with one tool bar showing icons
// only; the kiosk viewer's bar holds the open-controller-file button.
class ToolBarArea : public QWidget
{
    Q_OBJECT

public:
    ToolBarArea(Actions& actions, bool editorButtons, QWidget* parent = nullptr);

    CustomToolBar* toolBar() const { return m_toolBar; }

private:
    CustomToolBar* m_toolBar;
};

#pragma once

#include <QWidget>

class Actions;
class QMainWindow;
class QMenuBar;

// The start page's menu bar: a grey strip holding an inner QMainWindow (used
// as a plain child widget) whose menu bar carries the menus.
class MenuBar : public QWidget
{
    Q_OBJECT

public:
    enum Kind { StartPage = 1 };

    MenuBar(Actions& actions, int kind, QWidget* parent = nullptr);

    QMenuBar* menuBar() const;

private:
    QMainWindow* m_window;
};

#pragma once

#include <QToolBar>

// The tool bar of the shell's bars and title bars: the tool-bar style sheet,
// and mouse moves and double-clicks consumed so that they neither drag nor
// maximise the window underneath.
class CustomToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit CustomToolBar(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

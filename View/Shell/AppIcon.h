#pragma once

#include <QPoint>
#include <QSvgWidget>

// The logo at the left end of a title bar: a click opens the window's menu
// after the double-click interval, a double-click ends the program.
class AppIcon : public QSvgWidget
{
    Q_OBJECT

public:
    explicit AppIcon(QWidget* parent = nullptr);

public Q_SLOTS:
    void sysMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPosition;
};

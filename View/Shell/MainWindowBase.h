#pragma once

#include "Controller/IGlobalObserver.h"

#include <QMainWindow>

class CentralWidgetBase;

// The frameless main window: maximises, restores and minimises itself,
// remembers its geometry in the settings and lets the title bar drag it.
// GUI thread.
class MainWindowBase : public QMainWindow, public IGlobalObserver
{
    Q_OBJECT

public:
    explicit MainWindowBase(QWidget* parent = nullptr);
    ~MainWindowBase() override;

    void loadWindowSettings();
    void storeWindowSettings();
    void maximize();
    void restore();
    void applyWindowState();
    void applyApplicationFont();
    bool isStarted() const { return m_started; }
    bool quitAtOnce() const { return m_quitAtOnce; }
    bool isMaximizedState() const { return m_maximized; }
    const QRect& normalGeometryState() const { return m_normalGeometry; }

    // 80 % of the primary screen's available width at 16:9, centred.
    static QRect defaultGeometry(const QRect& available);
    // The screen and available geometry of the screen holding the point.
    static std::pair<QRect, QRect> screenGeometryAt(const QPoint& point);

    void minimizeWindow() override;
    void toggleMaximizeWindow() override;
    void closeWindow() override;

public Q_SLOTS:
    void firstTimeEvent();
    void changedGeometry();
    void changeOrientation();

protected:
    void setCentral(CentralWidgetBase* central) { m_central = central; }
    CentralWidgetBase* central() const { return m_central; }
    void setQuitAtOnce() { m_quitAtOnce = true; }

    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool isOnDragArea(const QMouseEvent* event) const;

    CentralWidgetBase* m_central = nullptr;
    bool m_maximized = false;
    QRect m_normalGeometry;
    bool m_started = false;
    bool m_quitAtOnce = false;
};

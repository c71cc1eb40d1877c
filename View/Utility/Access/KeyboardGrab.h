#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// The keyboard grab of full-screen operation. While engaged, the kiosk's
// window that has the focus holds the window system's keyboard grab, so the
// window manager's shortcuts (Alt+Tab, the Super key) never reach it and
// every key comes to the kiosk. The grab follows the focus to the kiosk's
// own dialogs (so they can be typed in), is let go while a window of
// another program has the focus (so its dialog can be answered), and is
// taken again when the focus comes back. Released when disengaged or
// destroyed. GUI thread.
class KeyboardGrab : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardGrab(QObject* parent = nullptr);
    ~KeyboardGrab() override;

    // Starts grabbing for the window (the kiosk's main window); it holds the
    // grab now unless another of the kiosk's windows has the focus.
    void engage(QWindow* window);
    void disengage();
    bool isEngaged() const { return m_engaged; }
    // The window holding the grab; null when none does.
    QWindow* holder() const { return m_holder; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWindow* focus);
    void letGo();

    bool m_engaged = false;
    QPointer<QWindow> m_main;
    QPointer<QWindow> m_holder;
};

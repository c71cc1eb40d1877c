#pragma once

#include <QApplication>
#include <QEvent>

// The program's application object. Installed as an event filter on itself,
// it reports every piece of user input it dispatches as user activity (which
// restarts the screen-lock timer) and never consumes an event. It also
// remembers whether the main window has been shown, which decides the parent
// of dialogs. Creating it installs the widget layer's services for the
// model's page conversions.
class QZCApplication : public QApplication
{
public:
    QZCApplication(int& argc, char** argv);
    // Leaves the hooks it installed.
    ~QZCApplication() override;

    // Mouse press, release, double-click and move, key press and release,
    // wheel, shortcut override, hover move, and graphics-scene mouse press,
    // release and wheel; no other type (scene mouse moves included).
    static bool isUserActivity(QEvent::Type type);

    // The application object when it is a QZCApplication, else null.
    static QZCApplication* instance();

    bool mainWindowShown = false;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

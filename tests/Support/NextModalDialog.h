#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Runs the action with the next modal dialog of the given class once it
// shows, from inside its event loop; gives up after thirty seconds (a
// generous bound for a slow run, never reached by a passing test).
template <class Dialog>
void onNextDialog(std::function<void(Dialog&)> action)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && clock->elapsed() < 30000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (dialog)
            action(*dialog);
    });
    timer->start();
}

#pragma once

#include <QObject>
#include <Qt>

// The keyboard guard of full-screen operation: installed on the application
// object, it swallows the key combinations with which the desktop would take
// the operator out of the kiosk. Plain Escape passes (the main window uses it
// to ask for the pass code).
class KioskKeyFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // True for Ctrl+Escape; the Super (Windows) keys and anything pressed
    // with them; Alt with Tab, Escape, F4 or Space; and the Search, Home
    // page, Mail and the two application-launch keys with any modifiers.
    static bool isSystemKeyCombination(int key, Qt::KeyboardModifiers modifiers);

    // Key presses and releases of those combinations are consumed, and their
    // shortcut-override events accepted so that no shortcut fires for them.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

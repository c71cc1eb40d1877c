#pragma once

#include <QPushButton>

// A key of the on-screen keypad: it never takes the focus (the input line
// keeps it) and wears the keypad's look of its style: 0 bold, 1 accent,
// 2 plain; any other style keeps the inherited look.
class KeyButton : public QPushButton
{
    Q_OBJECT

public:
    KeyButton(const QString& text, int style, QWidget* parent);
};

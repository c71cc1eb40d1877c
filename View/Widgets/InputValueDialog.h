#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <optional>
#include <string>

class IWidget;
class IWidgetControl;
class KeyButton;
class QLineEdit;

// The on-screen keypad of a line edit whose parameter takes numbers (an
// "Input" table): an input line, the digits, the decimal point, the minus
// sign, the unit letters "k" and "m", backspace, OK and Cancel. OK, Return
// and Enter send the device value of the table entry the typed number
// selects through the line edit's control and close; Escape and Cancel
// close without sending. A text the table cannot place, or a number beyond
// the table's numbers, sends nothing. The point and the unit letters go in
// once each and never into an empty line; the minus sign only at the start.
// GUI thread; exec() runs it modally.
class InputValueDialog : public CustomDialog
{
    Q_OBJECT

public:
    enum Key { MinusKey = 0, KiloKey = 1, MilliKey = 2 };

    InputValueDialog(IWidget* owner, IWidgetControl* control, const std::string& modelName,
                     const std::string& parameterKey, QWidget* parent);

    // Replaces the input by `text`, all of it selected.
    void setInputText(const QString& text);
    void setKeyEnabled(int which, bool enabled);
    // The device value the typed text selects in the parameter's table;
    // none for a text it cannot place or a number beyond its numbers.
    static std::optional<int> contactValueFor(const std::string& modelName, const std::string& parameterKey,
                                              const std::string& typed);
    // Sends the typed value when the table places it.
    void applyInput();

    QLineEdit* input() const { return m_input; }
    double aspectRatio() const override { return 0; }

public Q_SLOTS:
    void buttonKeyMinusPressed();
    void buttonKeyPointPressed();
    void buttonKeyKiloPressed();
    void buttonKeyMilliPressed();
    void buttonKeyBackspacePressed();
    void buttonOKClicked();
    void buttonCancelClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Inserts a point or unit letter: once per text, never into a text that
    // is wholly selected (an empty one included).
    void insertOnce(const QString& character);
    bool wholeTextSelected() const;

    IWidget* m_owner;
    IWidgetControl* m_control;
    std::string m_modelName;
    std::string m_parameterKey;
    QLineEdit* m_input;
    KeyButton* m_keyMinus;
    KeyButton* m_keyKilo;
    KeyButton* m_keyMilli;
};

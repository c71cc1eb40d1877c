#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <cstdint>
#include <optional>
#include <string>

class IWidget;
class IWidgetControl;
class KeyButton;
class QLabel;
class QLineEdit;

// The on-screen keypad of a line edit whose parameter takes numbers (an
// "Input" table): an input line, the digits, the decimal point, the minus
// sign, the unit letters "k" and "m", backspace, OK and Cancel. OK, Return
// and Enter send the device value of the table entry the typed number
// selects through the line edit's control and close; Escape (on its
// release, see CustomDialog) and Cancel close without sending. Only a plain decimal number (TypedNumber), with at
// most a "k" or "m" letter and the table's unit after it, that lies within
// the table's numbers is sent; anything else sends nothing, and the keypad
// stays open and says why under the input line. The point and the unit
// letters go in once each and never into an empty line; the minus sign only
// at the start. GUI thread; exec() runs it modally.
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
    // Why a typed text sends nothing.
    enum class Refusal {
        None,
        NotANumber,  // not a plain decimal number with an optional letter and unit
        OutOfRange,  // beyond the table's lowest or highest number (also too large to hold)
        NotTypable,  // the table has no numbers, or none is found for the text
    };
    struct Choice
    {
        std::optional<std::int32_t> contactValue; // set exactly when refusal is None
        Refusal refusal = Refusal::None;
        std::string lowestText;  // the display texts (with the unit) of the
        std::string highestText; // table's lowest and highest numbers
    };
    // The device value of the table entry the typed text selects, or why
    // there is none.
    static Choice choose(const std::string& modelName, const std::string& parameterKey, const std::string& typed);
    static std::optional<int> contactValueFor(const std::string& modelName, const std::string& parameterKey,
                                              const std::string& typed);
    // The text the keypad shows for a refusal; empty for none.
    static QString refusalText(const Choice& choice);
    // Sends the typed value when the table places it. A refused text sends
    // nothing, is explained under the input line and answers false.
    bool applyInput();

    QLineEdit* input() const { return m_input; }
    QLabel* message() const { return m_message; }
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
    void closeOnEscape() override;

private:
    // Inserts a point or unit letter: once per text, never into a text that
    // is wholly selected (an empty one included).
    void insertOnce(const QString& character);
    bool wholeTextSelected() const;
    // Sends and closes, or stays open saying why nothing was sent.
    void acceptInput();

    IWidget* m_owner;
    IWidgetControl* m_control;
    std::string m_modelName;
    std::string m_parameterKey;
    QLineEdit* m_input;
    QLabel* m_message;
    KeyButton* m_keyMinus;
    KeyButton* m_keyKilo;
    KeyButton* m_keyMilli;
};

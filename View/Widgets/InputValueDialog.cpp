/*
 * Runs the keypad from key press to sent value. The key slots edit only the input line, where
 * physical typing lands too, so nothing typed is judged until OK or Return reaches acceptInput().
 * That goes through applyInput() to choose(), which parses the text, checks it against the table's
 * numeric span and looks up the matching entry. The resulting Choice carries either a contact
 * value for the control or a refusal that refusalText() turns into the message. choose() is static
 * and reads only the current ValueTableLink, so it works without a dialog.
 */
#include "View/Widgets/InputValueDialog.h"

#include "DeviceSpec/PhysicalValue.h"
#include "View/Utility/Images/ResourcePictures.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TypedNumber.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/KeyButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The table's lowest and highest finite numbers with their display texts;
// none when the table has no numbers. Texts are read as the device
// specification reads them (the unit, "k" or "m", no default prefix).
struct NumericSpan
{
    double lowest;
    double highest;
    std::string lowestText;
    std::string highestText;
};

// One pass keeps a running minimum and maximum along with their original texts, so "5", "-3", "12"
// gives -3 and 12. Empty and non-numeric entries are skipped, which lets a table mix words with
// numbers.
std::optional<NumericSpan> numericSpan(const std::vector<std::string>& texts, const std::string& unit)
{
    std::optional<NumericSpan> span;
    for (const std::string& text : texts) {
        if (text.empty() || !Device::isNumericText(text))
            continue;
        const double value = Device::parsePhysicalValue(text, unit, '\0');
        // An infinite or NaN entry would make the range check in choose() meaningless, so it never
        // becomes an end.
        if (!std::isfinite(value))
            continue;
        // The first number seeds both ends. The strict comparisons below then keep the earlier
        // text when two entries have equal values.
        if (!span)
            span = NumericSpan {value, value, text, text};
        if (value < span->lowest) {
            span->lowest = value;
            span->lowestText = text;
        }
        if (value > span->highest) {
            span->highest = value;
            span->highestText = text;
        }
    }
    return span;
}

// The typed text's number as the device specification reads a value text
// (so that it is compared with the table as the table will place it): a
// text after the number that begins with the unit (an empty unit always
// does) leaves the number as typed, a "k" or "m" scales it, and a bare
// number takes the table's own prefix. None unless the text is a plain
// decimal number followed by nothing, the unit, or "k" or "m" with or
// without the unit.
std::optional<double> typedValue(const std::string& typed, const std::string& unit, char defaultPrefix)
{
    const std::size_t length = TypedNumber::leadingLength(typed);
    if (length == 0)
        return std::nullopt;
    const std::string rest = typed.substr(length);
    const bool letter = !rest.empty() && (rest.front() == 'k' || rest.front() == 'm');
    // With the unit "Hz", "2k" and "2kHz" both pass, while "2kV" fails because what follows the
    // letter is not the unit.
    const bool lettered = letter && (rest.size() == 1 || rest.compare(1, std::string::npos, unit) == 0);
    if (!rest.empty() && rest != unit && !lettered)
        return std::nullopt;
    const std::optional<double> number = TypedNumber::decimal(std::string_view(typed).substr(0, length));
    if (!number)
        return std::nullopt;
    if (rest.empty())
        return Device::applyPrefix(*number, defaultPrefix);
    // Tested before the letter is used as a prefix, since a unit may itself begin with "k" or "m":
    // with the unit "ms", "5ms" stays 5, while "5m" is scaled.
    if (rest.compare(0, unit.size(), unit) == 0)
        return *number;
    return Device::applyPrefix(*number, rest.front());
}

} // namespace

// Child widgets belong to the dialog through Qt's parent ownership. The owner and control are
// plain pointers that are not owned; either may be null, and the control must stay valid for as
// long as the dialog can send.
InputValueDialog::InputValueDialog(IWidget* owner, IWidgetControl* control, const std::string& modelName,
                                   const std::string& parameterKey, QWidget* parent)
    : CustomDialog(parent, true, false)
    , m_owner(owner)
    , m_control(control)
    , m_modelName(modelName)
    , m_parameterKey(parameterKey)
    , m_input(new QLineEdit(this))
    , m_message(new QLabel(this))
{
    KeyButton* digits[10];
    for (int d = 0; d < 10; ++d)
        digits[d] = new KeyButton(QString::number(d), 0, this);
    auto* backspace = new KeyButton(QString(), 1, this);
    m_keyMinus = new KeyButton(QStringLiteral("-"), 1, this);
    auto* point = new KeyButton(QStringLiteral("."), 0, this);
    m_keyKilo = new KeyButton(QStringLiteral("k"), 1, this);
    m_keyMilli = new KeyButton(QStringLiteral("m"), 1, this);
    auto* ok = new KeyButton(QStringLiteral("OK"), 2, this);
    auto* cancel = new KeyButton(QStringLiteral("Cancel"), 2, this);
    backspace->setIcon(Common::resourceIcon(QStringLiteral(":/images/widgets/icon_backspace.png")));
    backspace->setIconSize(QSize(64, 64));
    setStyleSheet(styleSheetInputDialog());
    // These three start disabled, so the code that opens the keypad must enable the ones it wants
    // through setKeyEnabled().
    for (KeyButton* key : {m_keyMinus, m_keyKilo, m_keyMilli})
        key->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_input, 0, 0, 1, 4);
    // Phone order is reversed so that 7, 8, 9 are on top. Grid row 0 holds the input line, hence r
    // + 1 below: r = 0, c = 2 puts digit 9 at row 1, column 2.
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->addWidget(digits[rows[r][c]], r + 1, c);
    grid->addWidget(backspace, 1, 3);
    grid->addWidget(m_keyMilli, 2, 3);
    grid->addWidget(m_keyKilo, 3, 3);
    grid->addWidget(digits[0], 4, 0, 1, 2);
    grid->addWidget(point, 4, 2);
    grid->addWidget(m_keyMinus, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* content = new QVBoxLayout;
    content->setSpacing(4);
    content->addLayout(grid);
    content->addWidget(m_message);
    content->addLayout(buttons);
    setContentLayout(content);
    if (m_owner)
        setTitle(Common::toQString(m_owner->parameterDisplayName(0)));

    // The lambda copies d because it runs long after the loop has ended. insert() replaces a
    // selection, so the first digit after setInputText() overwrites the preset text. Editing keys
    // act on press, OK and Cancel on the completed click.
    for (int d = 0; d < 10; ++d)
        connect(digits[d], &QPushButton::pressed, this, [this, d] { m_input->insert(QString::number(d)); });
    connect(m_keyMinus, &QPushButton::pressed, this, &InputValueDialog::buttonKeyMinusPressed);
    connect(point, &QPushButton::pressed, this, &InputValueDialog::buttonKeyPointPressed);
    connect(m_keyKilo, &QPushButton::pressed, this, &InputValueDialog::buttonKeyKiloPressed);
    connect(m_keyMilli, &QPushButton::pressed, this, &InputValueDialog::buttonKeyMilliPressed);
    connect(backspace, &QPushButton::pressed, this, &InputValueDialog::buttonKeyBackspacePressed);
    connect(ok, &QPushButton::clicked, this, &InputValueDialog::buttonOKClicked);
    connect(cancel, &QPushButton::clicked, this, &InputValueDialog::buttonCancelClicked);

    QFont font = m_input->font();
    font.setPointSize(24);
    m_input->setFont(font);
    m_input->setAlignment(Qt::AlignRight);

    // Why the last OK sent nothing, until the text changes.
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // The message can contain table texts and units; plain text keeps a QLabel from interpreting
    // them as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->hide();
    // textChanged also fires for changes made by code, so setInputText() removes an old message as
    // well.
    connect(m_input, &QLineEdit::textChanged, this, [this] {
        m_message->clear();
        m_message->hide();
    });
}

void InputValueDialog::setInputText(const QString& text)
{
    m_input->clear();
    m_input->setText(text);
    // Must follow setText(), which drops any selection.
    m_input->selectAll();
    m_input->setFocus(Qt::OtherFocusReason);
}

void InputValueDialog::setKeyEnabled(int which, bool enabled)
{
    // The array order has to match the Key enum, since the enum value is the index. Other values
    // are ignored.
    KeyButton* const keys[] = {m_keyMinus, m_keyKilo, m_keyMilli};
    if (which >= 0 && which < 3)
        keys[which]->setEnabled(enabled);
}

bool InputValueDialog::wholeTextSelected() const
{
    // Also true for an empty line, where both strings are empty; insertOnce() and the minus key
    // rely on this.
    return m_input->text() == m_input->selectedText();
}

void InputValueDialog::insertOnce(const QString& character)
{
    // The whole text is searched, unit included, so "m" is not inserted into "5ms". The place of
    // insertion is not checked here; typedValue() refuses a misplaced letter on OK.
    if (m_input->text().contains(character) || wholeTextSelected())
        return;
    m_input->insert(character);
}

void InputValueDialog::buttonKeyPointPressed()
{
    insertOnce(QStringLiteral("."));
}

void InputValueDialog::buttonKeyKiloPressed()
{
    insertOnce(QStringLiteral("k"));
}

void InputValueDialog::buttonKeyMilliPressed()
{
    insertOnce(QStringLiteral("m"));
}

// With "12" wholly selected the minus replaces it, and with the cursor before "12" it gives "-12".
// In "-12" it does nothing unless everything is selected, so a second sign is not added.
void InputValueDialog::buttonKeyMinusPressed()
{
    const bool hasSign = m_input->text().startsWith(QLatin1Char('-'));
    bool insert;
    if (wholeTextSelected())
        insert = true;
    else if (m_input->hasSelectedText() && m_input->selectionStart() == 0)
        insert = !hasSign;
    else
        insert = m_input->cursorPosition() == 0 && !hasSign;
    if (insert)
        m_input->insert(QStringLiteral("-"));
}

void InputValueDialog::buttonKeyBackspacePressed()
{
    m_input->backspace();
}

void InputValueDialog::buttonOKClicked()
{
    acceptInput();
}

void InputValueDialog::buttonCancelClicked()
{
    hide();
}

void InputValueDialog::closeOnEscape()
{
    hide();
}

// The checks run from the typed text to the table, and the first that fails decides the refusal.
// With entries "0", "50", "100" and the unit "%", typing "150" gives OutOfRange with the texts
// "0%" and "100%".
InputValueDialog::Choice InputValueDialog::choose(const std::string& modelName, const std::string& parameterKey,
                                                  const std::string& typed)
{
    Choice choice;
    const ValueTableLink& link = ValueTableLink::current();
    const std::string unit = link.inputUnit(modelName, parameterKey);
    const std::optional<double> value = typedValue(typed, unit, link.inputSiPrefix(modelName, parameterKey));
    if (!value) {
        choice.refusal = Refusal::NotANumber;
        return choice;
    }
    const std::vector<std::string> texts = link.physicalValues(modelName, parameterKey);
    const std::vector<std::int32_t> contacts = link.contactValues(modelName, parameterKey);
    const std::optional<NumericSpan> span = numericSpan(texts, unit);
    // Texts and contact values are parallel lists matched by index, so differing lengths make
    // every lookup unreliable and the text is refused.
    if (!span || texts.size() != contacts.size()) {
        choice.refusal = Refusal::NotTypable;
        return choice;
    }
    // The table would place a number beyond its ends (an infinite one
    // included) at the end entry: a value the operator did not type.
    if (!(*value >= span->lowest && *value <= span->highest)) {
        // The condition is written as a negated "inside" test so that a NaN, which fails every
        // comparison, would be refused too.
        choice.refusal = Refusal::OutOfRange;
        choice.lowestText = span->lowestText + unit;
        choice.highestText = span->highestText + unit;
        return choice;
    }
    // The link receives the text as typed, not the parsed number. A trailing unit is then cut from
    // its answer, for example "50%" to "50", because the table texts are compared without it.
    std::string entry = link.translateValue(modelName, parameterKey, typed);
    if (!unit.empty() && entry.size() >= unit.size() && entry.compare(entry.size() - unit.size(), unit.size(), unit) == 0)
        entry.erase(entry.size() - unit.size());
    const auto found = std::find(texts.begin(), texts.end(), entry);
    if (entry.empty() || found == texts.end()) {
        choice.refusal = Refusal::NotTypable;
        return choice;
    }
    // The position of the first matching text selects the contact value, so the earlier of two
    // equal texts wins.
    choice.contactValue = contacts[std::size_t(found - texts.begin())];
    return choice;
}

std::optional<int> InputValueDialog::contactValueFor(const std::string& modelName, const std::string& parameterKey,
                                                     const std::string& typed)
{
    return choose(modelName, parameterKey, typed).contactValue;
}

QString InputValueDialog::refusalText(const Choice& choice)
{
    switch (choice.refusal) {
    case Refusal::None:
        break;
    case Refusal::NotANumber:
        return Common::tr(QStringLiteral("ID_RESSTR_INPUTVALUEDIALOG_MESSAGENOTANUMBER"));
    case Refusal::OutOfRange:
        // Both texts go into one arg() call, so a "%" followed by a digit in the first is not
        // taken for a placeholder.
        return Common::tr(QStringLiteral("ID_RESSTR_INPUTVALUEDIALOG_MESSAGEOUTOFRANGE"))
            .arg(Common::toQString(choice.lowestText), Common::toQString(choice.highestText));
    case Refusal::NotTypable:
        return Common::tr(QStringLiteral("ID_RESSTR_INPUTVALUEDIALOG_MESSAGENOTTYPABLE"));
    }
    return QString();
}

// Without a control there is nothing to send, and true lets the keypad close. On a refusal the
// typed text stays in place to be corrected.
bool InputValueDialog::applyInput()
{
    if (!m_control)
        return true;
    const Choice choice = choose(m_modelName, m_parameterKey, Common::toStdString(m_input->text()));
    if (!choice.contactValue) {
        m_message->setText(refusalText(choice));
        m_message->show();
        return false;
    }
    m_control->setValue(*choice.contactValue);
    return true;
}

void InputValueDialog::acceptInput()
{
    if (applyInput())
        hide();
}

void InputValueDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Closes on the key's release (CustomDialog).
        CustomDialog::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acceptInput();
        break;
    default:
        break;
    }
    // Calls QWidget directly, passing over the base dialog's key handling; a QDialog would
    // otherwise answer Return by clicking its default button.
    QWidget::keyPressEvent(event);
}

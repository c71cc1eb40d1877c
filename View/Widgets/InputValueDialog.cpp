#include "View/Widgets/InputValueDialog.h"

#include "DeviceSpec/PhysicalValue.h"
#include "View/Utility/Link/ControllerLink.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/KeyButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The finite numbers of the table's texts, lowest and highest; none when
// the table has no numbers.
std::optional<std::pair<double, double>> numericSpan(const std::vector<std::string>& texts, const std::string& unit)
{
    std::optional<std::pair<double, double>> span;
    for (const std::string& text : texts) {
        if (text.empty() || !Device::isNumericText(text))
            continue;
        const double value = Device::parsePhysicalValue(text, unit, '\0');
        if (!std::isfinite(value))
            continue;
        span = span ? std::make_pair(std::min(span->first, value), std::max(span->second, value))
                    : std::make_pair(value, value);
    }
    return span;
}

} // namespace

InputValueDialog::InputValueDialog(IWidget* owner, IWidgetControl* control, const std::string& modelName,
                                   const std::string& parameterKey, QWidget* parent)
    : CustomDialog(parent, true, false)
    , m_owner(owner)
    , m_control(control)
    , m_modelName(modelName)
    , m_parameterKey(parameterKey)
    , m_input(new QLineEdit(this))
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
    backspace->setIcon(QIcon(QStringLiteral(":/images/widgets/icon_backspace.png")));
    backspace->setIconSize(QSize(64, 64));
    setStyleSheet(styleSheetInputDialog());
    for (KeyButton* key : {m_keyMinus, m_keyKilo, m_keyMilli})
        key->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_input, 0, 0, 1, 4);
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
    content->addLayout(buttons);
    setContentLayout(content);
    if (m_owner)
        setTitle(Common::toQString(m_owner->parameterDisplayName(0)));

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
}

void InputValueDialog::setInputText(const QString& text)
{
    m_input->clear();
    m_input->setText(text);
    m_input->selectAll();
    m_input->setFocus(Qt::OtherFocusReason);
}

void InputValueDialog::setKeyEnabled(int which, bool enabled)
{
    KeyButton* const keys[] = {m_keyMinus, m_keyKilo, m_keyMilli};
    if (which >= 0 && which < 3)
        keys[which]->setEnabled(enabled);
}

bool InputValueDialog::wholeTextSelected() const
{
    return m_input->text() == m_input->selectedText();
}

void InputValueDialog::insertOnce(const QString& character)
{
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
    applyInput();
    hide();
}

void InputValueDialog::buttonCancelClicked()
{
    hide();
}

std::optional<int> InputValueDialog::contactValueFor(const std::string& modelName, const std::string& parameterKey,
                                                     const std::string& typed)
{
    if (typed.empty())
        return std::nullopt;
    const ControllerLink& link = ControllerLink::current();
    std::string entry = link.translateValue(modelName, parameterKey, typed);
    if (entry.empty())
        return std::nullopt;
    const std::string unit = link.inputUnit(modelName, parameterKey);
    if (!unit.empty() && entry.size() >= unit.size() && entry.compare(entry.size() - unit.size(), unit.size(), unit) == 0)
        entry.erase(entry.size() - unit.size());
    const std::vector<std::string> texts = link.physicalValues(modelName, parameterKey);
    const std::vector<std::int32_t> contacts = link.contactValues(modelName, parameterKey);
    const auto found = std::find(texts.begin(), texts.end(), entry);
    if (found == texts.end() || texts.size() != contacts.size())
        return std::nullopt;
    // The table places a number beyond its ends at the end entry; the
    // operator typed a value the device does not have, so nothing is sent.
    if (Device::isNumericText(typed)) {
        const double number = Device::parsePhysicalValue(typed, unit, '\0');
        const auto span = numericSpan(texts, unit);
        if (std::isfinite(number) && span && (number < span->first || number > span->second))
            return std::nullopt;
    }
    return contacts[std::size_t(found - texts.begin())];
}

void InputValueDialog::applyInput()
{
    if (!m_control)
        return;
    if (const auto value = contactValueFor(m_modelName, m_parameterKey, Common::toStdString(m_input->text())))
        m_control->setValue(*value);
}

void InputValueDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        applyInput();
        hide();
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

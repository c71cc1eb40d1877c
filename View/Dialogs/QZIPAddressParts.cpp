/*
 * Builds an address editor from four line edits held left to right in m_octetEdits, and converts
 * between them and dotted text. The position in that array drives the focus: the text-changed slot
 * and the event filter both look their field up with indexOf() and step to a neighbour. A
 * validator restrains typing, while address() checks the range once more as it reads.
 */
#include "View/Dialogs/QZIPAddressParts.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TypedNumber.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

const QString& QZIPAddressParts::octetPattern()
{
    // The alternatives cover 0 to 9, 10 to 99, 100 to 199 and 200 to 255, with leading zeros up to
    // three digits. So 007 and 255 match, and 256 does not.
    static const QString pattern =
        QStringLiteral("^(0{1,3}|0{0,2}[1-9]|0{0,1}[1-9][0-9]|1[0-9][0-9]|2([0-4][0-9]|5[0-5]))$");
    return pattern;
}

QZIPAddressParts::QZIPAddressParts(QWidget* parent, const QString& labelText)
    : QWidget(parent)
{
    auto* fields = new QHBoxLayout;
    const QRegularExpression octet(octetPattern());
    for (std::size_t i = 0; i < m_octetEdits.size(); ++i) {
        if (i > 0) {
            QLabel* dot = Common::plainLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            fields->addWidget(dot);
        }
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(Common::scaledSize(30));
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(new QRegularExpressionValidator(octet, edit));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &QZIPAddressParts::IPAddressOctetChanged);
        fields->addWidget(edit);
        m_octetEdits[i] = edit;
    }
    fields->addStretch();

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    const QString label = labelText.isEmpty() ? Common::tr("ID_RESSTR_DIALOGEDITDEVICEID_LABELIPADDRESS") : labelText;
    form->addRow(Common::plainLabel(label, this), fields);
}

QString QZIPAddressParts::address() const
{
    QStringList parts;
    for (const QLineEdit* edit : m_octetEdits) {
        const auto value = TypedNumber::integer(Common::toStdString(edit->text()), 0, 255);
        // One empty or unusable field makes the whole address empty, so a partial address is not
        // returned.
        if (!value)
            return QString();
        parts << QString::number(*value);
    }
    return parts.join(QLatin1Char('.'));
}

void QZIPAddressParts::setAddress(const QString& text)
{
    if (text.isEmpty()) {
        for (QLineEdit* edit : m_octetEdits)
            edit->clear();
    }
    const QStringList parts = text.split(QLatin1Char('.'));
    // Empty text also ends here after the clearing above, since splitting it gives one part.
    // setText() below does not consult the validator, so the range is left to address().
    if (parts.size() != 4)
        return;
    for (std::size_t i = 0; i < m_octetEdits.size(); ++i)
        m_octetEdits[i]->setText(parts[static_cast<int>(i)]);
}

int QZIPAddressParts::indexOf(const QObject* edit) const
{
    for (std::size_t i = 0; i < m_octetEdits.size(); ++i) {
        if (m_octetEdits[i] == edit)
            return static_cast<int>(i);
    }
    return -1;
}

void QZIPAddressParts::IPAddressOctetChanged(const QString& text)
{
    // sender() is null when the slot is called directly; indexOf() then gives -1 and the focus
    // stays.
    const int index = indexOf(sender());
    if (text.size() >= 3 && index >= 0 && index < 3)
        m_octetEdits[static_cast<std::size_t>(index + 1)]->setFocus();
}

bool QZIPAddressParts::eventFilter(QObject* watched, QEvent* event)
{
    const int index = indexOf(watched);
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QLineEdit* edit = m_octetEdits[static_cast<std::size_t>(index)];
    // The cursor must already be at the edge: in "12" with the cursor after the 1, Left moves
    // inside the field.
    if (key->key() == Qt::Key_Left && edit->cursorPosition() == 0 && index > 0) {
        QLineEdit* previous = m_octetEdits[static_cast<std::size_t>(index - 1)];
        previous->setFocus();
        previous->setCursorPosition(previous->text().size());
    } else if (key->key() == Qt::Key_Right && index < 3
               && (edit->text().isEmpty() || edit->cursorPosition() == edit->text().size())) {
        QLineEdit* next = m_octetEdits[static_cast<std::size_t>(index + 1)];
        next->setFocus();
        next->setCursorPosition(0);
    }
    // The key still reaches the field.
    return QWidget::eventFilter(watched, event);
}

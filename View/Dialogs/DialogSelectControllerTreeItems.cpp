/*
 * Builds one row of the device tree, with an editor widget in each column, and turns what is
 * entered there into a device identifier. The match box decides whether the unit id list or the
 * four address boxes apply, and the other column then shows a disabled hyphen. Changes to the
 * editors end in updateStatus, which asks deviceIdentifier for the current value and looks it up
 * in the open project. The dialog creates the row, presets it with setIdentifier and later reads
 * deviceIdentifier.
 */
#include "View/Dialogs/DialogSelectControllerTreeItems.h"

#include "Controller/ControllerFacade.h"
#include "View/Dialogs/QZIPAddressParts.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

void setEditorMargins(QWidget* widget)
{
    widget->setContentsMargins(Common::scaledSize(5), 0, Common::scaledSize(5), 0);
}

QLabel* hyphen(QWidget* parent)
{
    QLabel* label = Common::plainLabel(Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_HYPHEN")), parent);
    label->setEnabled(false);
    return label;
}

} // namespace

DialogSelectControllerTreeItems::DialogSelectControllerTreeItems(QTreeWidget* tree, const std::string& model,
                                                                 ControllerFacade& controller)
    : QTreeWidgetItem(tree)
    , m_controller(controller)
    , m_hasAuto(controller.hasAuto(model))
    // The model's name comes from the file: shown as typed, never as rich
    // text.
    , m_model(Common::plainLabel(Common::toQString(model), tree))
    , m_match(new QComboBox(tree))
    , m_status(Common::plainLabel(QString(), tree))
{
    // Models with an automatic id have two entries, unit id at 0 and manual address at 1. The
    // others have the address alone, at 0, so index 0 means something only together with
    // m_hasAuto.
    if (m_hasAuto)
        m_match->addItem(Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_UNITID")));
    m_match->addItem(Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_MANUALIP")));
    QWidget* unitIds = buildUnitIdStack(tree);
    QWidget* address = buildAddressStack(tree);
    // The position in this array is the tree column, so the order has to match the dialog's
    // headings.
    const std::array<QWidget*, 5> editors{m_model, m_match, unitIds, address, m_status};
    for (std::size_t column = 0; column < editors.size(); ++column) {
        setEditorMargins(editors[column]);
        editors[column]->setFont(tree->font());
        tree->setItemWidget(this, static_cast<int>(column), editors[column]);
    }
    connect(m_match, &QComboBox::currentTextChanged, this, &DialogSelectControllerTreeItems::changedDeviceType);
    if (m_unitId)
        connect(m_unitId, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &DialogSelectControllerTreeItems::changedDeviceIdentifier);
    // The boxes were filled before their signals were connected, so the first pages and status are
    // set by hand.
    changedDeviceType(m_match->currentText());
}

// With an automatic id, page 0 is the list and page 1 the hyphen; otherwise the hyphen is the only
// page. The list is filled by model name, so m_model has to exist already.
QWidget* DialogSelectControllerTreeItems::buildUnitIdStack(QTreeWidget* tree)
{
    m_unitIdStack = new QStackedWidget(tree);
    if (m_hasAuto) {
        m_unitId = new QComboBox(m_unitIdStack);
        Device::TextList choices;
        m_controller.getAutoIdRange(choices, Common::toUtf8StdString(m_model->text()));
        for (const std::string& choice : choices)
            m_unitId->addItem(Common::toQString(choice));
        m_unitIdStack->addWidget(m_unitId);
    }
    m_unitIdStack->addWidget(hyphen(m_unitIdStack));
    m_unitIdStack->setCurrentIndex(m_unitIdStack->count() - 1);
    return m_unitIdStack;
}

// Mirrors the unit id stack, with the hyphen on page 0 and the boxes on page 1. One page number
// therefore serves both stacks in changedDeviceType.
QWidget* DialogSelectControllerTreeItems::buildAddressStack(QTreeWidget* tree)
{
    m_addressStack = new QStackedWidget(tree);
    if (m_hasAuto)
        m_addressStack->addWidget(hyphen(m_addressStack));
    auto* octets = new QWidget(m_addressStack);
    auto* layout = new QHBoxLayout(octets);
    layout->setContentsMargins(0, 0, 0, 0);
    const QRegularExpression pattern(QZIPAddressParts::octetPattern());
    for (std::size_t i = 0; i < m_octets.size(); ++i) {
        if (i > 0)
            layout->addWidget(Common::plainLabel(QStringLiteral("."), octets));
        auto* edit = new QLineEdit(octets);
        edit->setFixedWidth(Common::scaledSize(30));
        edit->setValidator(new QRegularExpressionValidator(pattern, edit));
        connect(edit, &QLineEdit::textChanged, this, &DialogSelectControllerTreeItems::changedDeviceIdentifier);
        connect(edit, &QLineEdit::textChanged, this, &DialogSelectControllerTreeItems::setNextIPAddressEditor);
        layout->addWidget(edit);
        m_octets[i] = edit;
    }
    layout->addStretch();
    m_addressStack->addWidget(octets);
    m_addressStack->setCurrentIndex(m_addressStack->count() - 1);
    return m_addressStack;
}

QString DialogSelectControllerTreeItems::modelText() const
{
    return m_model->text();
}

// Presets the editors from an identifier; 0 leaves the row as it was built.
void DialogSelectControllerTreeItems::setIdentifier(std::uint32_t deviceId)
{
    if (deviceId == 0)
        return;
    if (m_controller.classifyUnitId(deviceId) == 0) {
        if (m_unitId) {
            // The list is searched for upper-case hexadecimal without padding, so 26 is looked for
            // as 1A. If no entry matches, findText gives -1 and the box is left with nothing
            // selected.
            const QString text = QString::number(m_controller.getUnitIdLow16(deviceId), 16).toUpper();
            m_unitId->setCurrentIndex(m_unitId->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    } else {
        const QStringList parts = Common::toQString(m_controller.getUnitIdText(deviceId)).split(QLatin1Char('.'));
        if (parts.size() == 4) {
            for (std::size_t i = 0; i < m_octets.size(); ++i)
                m_octets[i]->setText(parts[static_cast<int>(i)]);
        }
        if (m_hasAuto)
            m_match->setCurrentIndex(1);
    }
    // Needed even though the editors send signals, because setting a value they already hold sends
    // none.
    updateStatus();
}

// Reads only the editors that the match box selects, so text left in the hidden ones has no
// effect. The last argument tells checkAddressText which kind of text it gets: 1 for the joined
// address boxes, 0 for a unit id.
std::uint32_t DialogSelectControllerTreeItems::deviceIdentifier() const
{
    const std::string model = Common::toUtf8StdString(m_model->text());
    if (model.empty())
        return 0;
    if (m_match->currentIndex() != 0 || !m_hasAuto) {
        QStringList parts;
        for (const QLineEdit* edit : m_octets)
            parts << edit->text();
        return m_controller.checkAddressText(model, Common::toUtf8StdString(parts.join(QLatin1Char('.'))), 1);
    }
    return m_unitId ? m_controller.checkAddressText(model, Common::toUtf8StdString(m_unitId->currentText()), 0) : 0;
}

// An entry that gives no identifier, so 0, is shown as new, the same as one the open project does
// not have.
void DialogSelectControllerTreeItems::updateStatus()
{
    const std::uint32_t id = deviceIdentifier();
    const bool registered = id != 0 && m_controller.isDeviceInProject(id);
    m_status->setText(Common::tr(registered ? QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_REGISTERED")
                                            : QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_NEW")));
}

void DialogSelectControllerTreeItems::changedDeviceType(const QString&)
{
    if (m_hasAuto) {
        const int page = m_match->currentIndex() == 0 ? 0 : 1;
        m_unitIdStack->setCurrentIndex(page);
        m_addressStack->setCurrentIndex(page);
    }
    updateStatus();
}

void DialogSelectControllerTreeItems::changedDeviceIdentifier()
{
    updateStatus();
}

// Moves on to the next box once three characters are in: 10 keeps the focus, 100 passes it on, and
// the last box has nowhere to pass it. The box is found through sender(), so this works only when
// called by a box's signal.
void DialogSelectControllerTreeItems::setNextIPAddressEditor(const QString& text)
{
    const auto found = std::find(m_octets.begin(), m_octets.end(), sender());
    if (text.size() >= 3 && found != m_octets.end() && found + 1 != m_octets.end())
        (*(found + 1))->setFocus();
}

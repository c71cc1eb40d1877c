/*
 * Changes a pass code in two stages. clickedOk() compares the typed current code with the one in
 * force, checks the new code and its repetition, and keeps the new one in m_newCode; applyCode()
 * later writes it through the controller. m_accepted links the two: it lets applyCode() write, and
 * it makes a reopened dialog compare with the kept code instead of the stored one. m_kind and
 * m_controllerId choose the getter and the setter, so storedCode() and applyCode() must branch
 * alike.
 */
#include "View/Dialogs/DialogEditPassCode.h"

#include "Controller/ControllerFacade.h"
#include "Platform/ConstantTime.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Utility/Geometry/DialogButtons.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Indexed by m_kind, so the order must follow enum Kind.
const char* const kindHeadingIds[] = {"ID_RESSTR_DIALOGEDITPASSCODE_LABELTYPEADMINISTRATOR",
                                      "ID_RESSTR_DIALOGEDITPASSCODE_LABELTYPEPOWERUSER",
                                      "ID_RESSTR_DIALOGEDITPASSCODE_LABELTYPEUNLOCK"};

QLineEdit* codeEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // Limits the length but not the kind of character; that a new code consists of digits is
    // checked in newCodeProblem(). The edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,4}")), edit));
    return edit;
}

} // namespace

// A kind outside 0..2 becomes Administrator, which keeps m_kind a valid index into the headings: 3
// turns into 0. The controller is held by reference and must outlive the dialog.
DialogEditPassCode::DialogEditPassCode(QWidget* parent, int kind, int controllerId, ControllerFacade& controller)
    : CustomDialog(parent, true, false)
    , m_kind(kind >= Administrator && kind <= Unlock ? kind : Administrator)
    , m_controllerId(controllerId)
    , m_controller(controller)
    , m_currentEdit(codeEdit(this))
    , m_newEdit(codeEdit(this))
    , m_repeatEdit(codeEdit(this))
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(Common::scaledSize(10));
    grid->setHorizontalSpacing(Common::scaledSize(5));
    grid->addWidget(Common::plainLabel(Common::tr(kindHeadingIds[m_kind]), this), 0, 0);
    const char* const labelIds[] = {"ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS1",
                                    "ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS2",
                                    "ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS3"};
    QLineEdit* const edits[] = {m_currentEdit, m_newEdit, m_repeatEdit};
    // Grid row 0 holds the heading, so the edits take rows 1 to 3 and the check box below them row
    // 4.
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(Common::plainLabel(Common::tr(labelIds[row]), this), row + 1, 1);
        grid->addWidget(edits[row], row + 1, 2);
    }
    auto* show = new QCheckBox(Common::tr("ID_RESSTR_DIALOGEDITPASSCODE_LABELEDITPASS4"), this);
    connect(show, &QCheckBox::stateChanged, this, &DialogEditPassCode::changedStateShowPassCode);
    grid->addWidget(show, 4, 2);

    auto* layout = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(grid);
    layout->addSpacing(Common::scaledSize(20));
    layout->addWidget(Common::okCancelButtonBox(this, &DialogEditPassCode::clickedOk, &DialogEditPassCode::clickedClose));
    setContentLayout(layout);
    setTitle(Common::tr("ID_RESSTR_DIALOGEDITPASSCODE_TITLE"));
    m_currentEdit->setFocus();
}

// Leaves m_newCode and m_accepted alone, so a code accepted earlier is still pending when the
// dialog opens again.
void DialogEditPassCode::clearEdits()
{
    m_currentEdit->clear();
    m_newEdit->clear();
    m_repeatEdit->clear();
}

// Reads the code from the controller at each call. An id of -1 selects the project's getters, and
// the default branch serves Unlock.
std::string DialogEditPassCode::storedCode() const
{
    const bool project = m_controllerId == -1;
    switch (m_kind) {
    case Administrator:
        return project ? m_controller.getProjectAdminCode() : m_controller.getPanelAdminCode(m_controllerId);
    case PowerUser:
        return project ? m_controller.getProjectPowerUserCode() : m_controller.getPanelPowerUserCode(m_controllerId);
    default:
        return project ? m_controller.getScreenUnlockCode() : m_controller.getPanelScreenUnlockCode(m_controllerId);
    }
}

void DialogEditPassCode::applyCode()
{
    // Without this test, a dialog that was cancelled would write the empty m_newCode and so clear
    // the code.
    if (!m_accepted)
        return;
    const std::string code = Common::toUtf8StdString(m_newCode);
    const bool project = m_controllerId == -1;
    switch (m_kind) {
    case Administrator:
        project ? m_controller.setProjectAdminCode(code) : m_controller.setPanelAdminCode(m_controllerId, code);
        break;
    case PowerUser:
        project ? m_controller.setProjectPowerUserCode(code)
                : m_controller.setPanelPowerUserCode(m_controllerId, code);
        break;
    default:
        project ? m_controller.setScreenUnlockCode(code) : m_controller.setPanelScreenUnlockCode(m_controllerId, code);
        break;
    }
}

// The format is checked first, so "12a4" gives the four-digit message whatever the repetition is.
// "1234" with "1243" gives the mismatch message, and two empty texts pass, which is how a code is
// cleared.
QString DialogEditPassCode::newCodeProblem(const QString& newCode, const QString& repeatedCode)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!newCode.isEmpty() && !fourDigits.match(newCode).hasMatch())
        return QStringLiteral("ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEENTER4DIGITPASSCODE");
    if (repeatedCode != newCode)
        return QStringLiteral("ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEPASSCODESMISMATCH");
    return QString();
}

void DialogEditPassCode::clickedOk()
{
    // An accepted code is not yet written, so storedCode() would still give the old one. If 1111
    // was changed to 2222 and the dialog is opened again, the current code to type is 2222.
    const std::string current = m_accepted ? Common::toUtf8StdString(m_newCode) : storedCode();
    const std::string entered = Common::toUtf8StdString(m_currentEdit->text());
    const QString errorTitle = Common::tr("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR");
    // Comes before any look at the new code. Where no code is set, the current field has to be
    // left empty to match.
    if (!Platform::ConstantTime::equals(entered, current)) {
        CustomMessageBox::error(this, Common::tr("ID_RESSTR_DIALOGEDITPASSCODE_MESSAGEENTERCORRECTPASSCODE"),
                                errorTitle);
        return;
    }
    const QString problem = newCodeProblem(m_newEdit->text(), m_repeatEdit->text());
    if (!problem.isEmpty()) {
        CustomMessageBox::error(this, Common::tr(problem), errorTitle);
        return;
    }
    // Reached only after every check has passed; a failed second attempt returns earlier and
    // leaves the previously accepted code in force.
    m_newCode = m_newEdit->text();
    m_accepted = true;
    accept();
}

void DialogEditPassCode::changedStateShowPassCode(int state)
{
    // Any state but Checked hides the text. clearEdits() does not touch the check box, so the
    // choice lasts when the dialog is shown again.
    const QLineEdit::EchoMode mode = state == Qt::Checked ? QLineEdit::Normal : QLineEdit::Password;
    for (QLineEdit* edit : {m_currentEdit, m_newEdit, m_repeatEdit})
        edit->setEchoMode(mode);
}

/*
 * Builds a message box from a list of button codes and turns the click back into one of those
 * codes. A static table ties each code to a standard Qt button, a text and a slot. The constructor
 * adds the buttons, run() fills in icon, title and text, and the slot of the pressed button goes
 * through finish(), which keeps the code in m_result for exec() to return. The static helpers make
 * a fresh box for each question and either hand on its code or drop it.
 */
#include "View/Dialogs/CustomMessageBox.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

// One button: the standard button it takes in the QDialogButtonBox, its text and the slot its
// click runs. Each row sets either textId or fixedText, and buttonText() falls back to fixedText
// when textId is null.
struct ButtonRow
{
    QDialogButtonBox::StandardButton standard;
    const char* textId; // null for the fixed English texts
    const char* fixedText;
    void (CustomMessageBox::*slot)();
};

// Rows for the codes 1..8.
const ButtonRow& buttonRow(int code)
{
    // The order must follow the Code enum, since the code less one is the index: Discard = 5 reads
    // rows[4]. Codes 1 and 7 share the standard Yes button, 2 and 8 share No, 4 and 5 share
    // Discard, so a box can hold only one of each pair.
    static const ButtonRow rows[] = {
        {QDialogButtonBox::Yes, "ID_RESSTR_DIALOGMESSAGEBOX_YESBTN", nullptr, &CustomMessageBox::clickedYes},
        {QDialogButtonBox::No, "ID_RESSTR_DIALOGMESSAGEBOX_NOBTN", nullptr, &CustomMessageBox::clickedNo},
        {QDialogButtonBox::Save, "ID_RESSTR_DIALOGMESSAGEBOX_SAVEBTN", nullptr, &CustomMessageBox::clickedSave},
        {QDialogButtonBox::Discard, "ID_RESSTR_DIALOGMESSAGEBOX_NOSAVEBTN", nullptr, &CustomMessageBox::clickedNoSave},
        {QDialogButtonBox::Discard, "ID_RESSTR_DIALOGMESSAGEBOX_DISCARDBTN", nullptr, &CustomMessageBox::clickedDiscard},
        {QDialogButtonBox::Cancel, "ID_RESSTR_DIALOGMESSAGEBOX_CANCELBTN", nullptr, &CustomMessageBox::clickedCancel},
        {QDialogButtonBox::Yes, nullptr, "Replace", &CustomMessageBox::clickedReplace},
        {QDialogButtonBox::No, nullptr, "Add", &CustomMessageBox::clickedAdd},
    };
    // Callers must pass 1..8; there is no range check, and 0 would index before the table.
    return rows[code - 1];
}

QString buttonText(const ButtonRow& row)
{
    return row.textId ? Common::tr(QString::fromLatin1(row.textId)) : QString::fromLatin1(row.fixedText);
}

} // namespace

CustomMessageBox::CustomMessageBox(QWidget* parent, const std::vector<int>& codes, QLayout* extra)
    : CustomDialog(parent, true, false), m_buttonBox(new QDialogButtonBox(this)), m_icon(new QSvgWidget(this)),
      m_text(new QLabel(this))
{
    m_icon->setFixedSize(Common::messageIconSize());
    // Plain text, so that a message containing markup characters is shown as written and not
    // rendered.
    m_text->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout;
    row->addWidget(m_icon);
    row->addWidget(m_text);

    for (const int code : codes) {
        // Tested before the lookup, because buttonRow() would read outside its table for such a
        // code.
        if (code < Yes || code > Add)
            continue;
        const ButtonRow& entry = buttonRow(code);
        // The first code wins when two share a standard button: {Yes, Replace} gives a single
        // button reading Yes, and Replace is dropped.
        if (m_buttonBox->button(entry.standard))
            continue;
        QPushButton* button = m_buttonBox->addButton(entry.standard);
        button->setText(buttonText(entry));
        connect(button, &QPushButton::clicked, this, entry.slot);
    }
    // Also reached when the list held nothing but skipped codes, so the box is not left without a
    // button. OK goes straight to close() and not through finish(), which leaves m_result at
    // NoButton.
    if (m_buttonBox->buttons().isEmpty()) {
        QPushButton* ok = m_buttonBox->addButton(QDialogButtonBox::Ok);
        connect(ok, &QPushButton::clicked, this, &CustomMessageBox::close);
    }

    auto* layout = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(Common::scaledSize(10));
    layout->addLayout(row);
    layout->addWidget(m_buttonBox);
    // The added layout becomes a child of this one and is owned by it from here on.
    if (extra)
        layout->addLayout(extra);
    setContentLayout(layout);
}

// Drops the base class's return value: the answer is what finish() stored, or NoButton when no
// button slot ran.
int CustomMessageBox::exec()
{
    CustomDialog::exec();
    return m_result;
}

void CustomMessageBox::finish(int code)
{
    // Stored before closing, so that the code is in place when exec() reads it.
    m_result = code;
    close();
}

void CustomMessageBox::clickedYes() { finish(Yes); }
void CustomMessageBox::clickedNo() { finish(No); }
void CustomMessageBox::clickedSave() { finish(Save); }
void CustomMessageBox::clickedNoSave() { finish(DontSave); }
void CustomMessageBox::clickedDiscard() { finish(Discard); }
void CustomMessageBox::clickedCancel() { finish(Cancel); }
void CustomMessageBox::clickedAdd() { finish(Add); }
void CustomMessageBox::clickedReplace() { finish(Replace); }

int CustomMessageBox::run(const QString& iconPath, const QString& title, const QString& text, int focusCode)
{
    m_icon->load(iconPath);
    setTitle(title);
    m_text->setText(text);
    if (focusCode != NoButton) {
        const ButtonRow& entry = buttonRow(focusCode);
        // button() gives null when the box was built without that button; the focus is then left
        // alone.
        if (QPushButton* button = m_buttonBox->button(entry.standard)) {
            button->setText(buttonText(entry));
            button->setFocus(Qt::OtherFocusReason);
        }
    }
    return exec();
}

int CustomMessageBox::showBox(QWidget* parent, const std::vector<int>& codes, const QString& iconPath,
                           const QString& title, const char* defaultTitleId, const QString& text, int focusCode)
{
    // A new box starts with m_result at NoButton, so an answer to an earlier question cannot carry
    // over.
    CustomMessageBox box(parent, codes);
    return box.run(iconPath, title.isEmpty() ? Common::tr(QString::fromLatin1(defaultTitleId)) : title, text, focusCode);
}

int CustomMessageBox::confirm(QWidget* parent, const QString& text, const QString& title)
{
    // With No focused, a hasty key press does not confirm. Callers should test for Yes and not for
    // No, because closing the box in another way gives 0.
    return showBox(parent, {Yes, No}, QStringLiteral(":/images/confirmation_icon/caution.svg"), title,
                "ID_RESSTR_CUSTOMMESSAGEBOX_TITLECONF", text, No);
}

void CustomMessageBox::error(QWidget* parent, const QString& text, const QString& title)
{
    // The empty code list gives the single OK button, so there is no answer worth returning.
    showBox(parent, {}, QStringLiteral(":/images/confirmation_icon/error.svg"), title,
         "ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR", text, NoButton);
}

void CustomMessageBox::information(QWidget* parent, const QString& text, const QString& title)
{
    showBox(parent, {}, QStringLiteral(":/images/confirmation_icon/info.svg"), title,
         "ID_RESSTR_CUSTOMMESSAGEBOX_TITLEINFO", text, NoButton);
}

void CustomMessageBox::warning(QWidget* parent, const QString& text, const QString& title)
{
    showBox(parent, {}, QStringLiteral(":/images/confirmation_icon/caution.svg"), title,
         "ID_RESSTR_CUSTOMMESSAGEBOX_TITLEWARNING", text, NoButton);
}

int CustomMessageBox::askSaveChanges(QWidget* parent, const QString& titleId, const QString& textId)
{
    const int result = showBox(parent, {Save, DontSave, Cancel}, QStringLiteral(":/images/confirmation_icon/caution.svg"),
                            Common::tr(titleId), "ID_RESSTR_CUSTOMMESSAGEBOX_TITLECONF", Common::tr(textId), Cancel);
    // Maps NoButton to Cancel, so that a box closed with Escape is taken neither as a wish to save
    // nor as one to drop the changes.
    return (result == Save || result == DontSave || result == Cancel) ? result : Cancel;
}

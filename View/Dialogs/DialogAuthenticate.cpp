#include "View/Dialogs/DialogAuthenticate.h"

#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool namesProjectFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("qzcpj"), Qt::CaseInsensitive) == 0;
}

} // namespace

DialogAuthenticate::DialogAuthenticate(QWidget* parent, const QString& path)
    : CustomDialog(parent, true, false)
    , m_administrator(new QRadioButton(Common::tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_ADMIN"))))
    , m_powerUser(new QRadioButton(Common::tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_POWERUSER"))))
    , m_code(new QLineEdit)
    , m_path(path)
{
    m_powerUser->setEnabled(!namesProjectFile(path));
    if (Common::isFullApplication())
        m_administrator->setChecked(true);
    else
        m_powerUser->setChecked(true);

    // The two choices stand apart, also where the row is no wider than
    // they are.
    auto* levels = new QHBoxLayout;
    levels->setContentsMargins(0, 0, 0, 0);
    levels->setSpacing(Common::scaledSize(20));
    levels->setAlignment(Qt::AlignCenter);
    levels->addWidget(m_powerUser);
    levels->addStretch();
    levels->addWidget(m_administrator);

    auto* hint = new QLabel(Common::tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_CODE")));
    hint->setTextFormat(Qt::PlainText);
    m_code->setMaxLength(kMaximumCodeLength);
    m_code->setEchoMode(QLineEdit::Password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* content = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    content->setContentsMargins(margin, 0, margin, margin);
    content->setSpacing(0);
    content->addLayout(levels);
    content->addWidget(hint);
    content->addWidget(m_code);
    content->addSpacing(Common::scaledSize(20));
    content->addWidget(buttons);
    setContentLayout(content);

    // The dialog has a fixed size, 230 x 200 or what its content needs in
    // the fonts in use, if more: the hint on one line, the two choices side
    // by side. Measured before the title is set, so that a long file name
    // in the title does not count here.
    ensurePolished();
    const QSize needed = sizeHint();
    setFixedSize(std::max(Common::scaledSize(230), needed.width()), std::max(Common::scaledSize(200), needed.height()));

    if (path.isEmpty())
        setTitle(Common::tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_TITLE1")));
    else
        setTitle(Common::tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_TITLE2")) + QFileInfo(path).fileName());
    // The title names the file: the dialog grows to show it whole, up to a
    // limit beyond which a very long name is elided.
    const int wanted = std::min(titleBar()->widthForWholeTitle(), Common::scaledSize(kMaximumWidth));
    if (wanted > width())
        setFixedWidth(wanted);
    m_code->setFocus(Qt::OtherFocusReason);
}

DialogAuthenticate::~DialogAuthenticate() = default;

int DialogAuthenticate::authorityLevel() const
{
    if (m_administrator->isChecked())
        return 1;
    return m_powerUser->isChecked() ? 2 : 0;
}

std::string DialogAuthenticate::takePassCode()
{
    QString typed = m_code->text();
    std::string code = Common::toStdString(typed);
    // Once the field lets go of the text, this copy is the only one and is
    // overwritten in place.
    m_code->clear();
    typed.fill(QChar(u'\0'));
    return code;
}

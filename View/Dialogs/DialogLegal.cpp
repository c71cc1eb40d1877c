#include "View/Dialogs/DialogLegal.h"

#include "View/Utility/Text/ResourceCatalogue.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QFile>
#include <QTextEdit>
#include <QVBoxLayout>

DialogLegal::DialogLegal(QWidget* parent)
    : CustomDialog(parent, true, true)
    , m_baseSize(Common::scaledSize(520), Common::scaledSize(500))
    , m_text(new QTextEdit(this))
{
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    ResourceCatalogue::initialize();
    QFile notice(QStringLiteral(":/legal.txt"));
    if (notice.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(notice.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // The notice is plain text, whatever it looks like.
        m_text->setPlainText(text);
    }
    auto* layout = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_text);
    setContentLayout(layout);
    setTitle(Common::tr(QStringLiteral("ID_RESSTR_DIALOGLEGAL_TITLE")));
    setMinimumSize(m_baseSize);
}

double DialogLegal::aspectRatio() const
{
    return static_cast<double>(m_baseSize.width()) / m_baseSize.height();
}

#include "View/Dialogs/DialogLegal.h"

#include "View/Utility/Text/ResourceCatalogue.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QFile>
#include <QFontMetricsF>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

DialogLegal::DialogLegal(QWidget* parent)
    : CustomDialog(parent, true, true)
    , m_baseSize(Common::scaledSize(520), Common::scaledSize(500))
    , m_text(new QTextEdit(this))
{
    m_text->setReadOnly(true);
    // Lines wrap at the box's width; a word longer than a line (a long
    // address) breaks anywhere rather than reaching past the edge.
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
    // The frame gave the box the kiosk's font.
    indentWrappedLines();
}

double DialogLegal::aspectRatio() const
{
    return static_cast<double>(m_baseSize.width()) / m_baseSize.height();
}

void DialogLegal::showEvent(QShowEvent* event)
{
    // Laid out for showing, the dialog knows what it has beside the text
    // area: frame, margins and the vertical scroll bar (a long notice
    // scrolls, so its room counts even before the box has shown it). The
    // base class then gives the dialog its proportions and keeps it inside
    // its parent.
    const QScrollBar* bar = m_text->verticalScrollBar();
    const int barRoom = bar->isVisibleTo(m_text) ? 0 : bar->sizeHint().width();
    const int wanted = textWidthForWholeLines() + width() - m_text->viewport()->width() + barRoom;
    const QScreen* shownOn = screen();
    const int room = shownOn ? shownOn->availableGeometry().width() : wanted;
    if (width() < wanted)
        resize(std::min(wanted, room), height());
    CustomDialog::showEvent(event);
}

int DialogLegal::textWidthForWholeLines() const
{
    const QFontMetricsF metrics(m_text->font());
    qreal widest = 0;
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next())
        widest = std::max(widest, metrics.horizontalAdvance(block.text()));
    // The document's margin stands on both sides of its lines.
    return static_cast<int>(std::ceil(widest + 2 * m_text->document()->documentMargin()));
}

void DialogLegal::indentWrappedLines()
{
    const QFontMetricsF metrics(m_text->font());
    QTextCursor cursor(m_text->document());
    cursor.beginEditBlock();
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        int spaces = 0;
        while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
            ++spaces;
        // A blank line has nothing to wrap.
        const qreal indent = spaces < line.size() ? metrics.horizontalAdvance(line.left(spaces)) : 0;
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == indent)
            continue;
        // The first line starts at the edge, its spaces in front of its
        // text; the lines it wraps into start under that text.
        format.setLeftMargin(indent);
        format.setTextIndent(-indent);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

#include "View/Widgets/ScrollingTextItem.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// Glyphs per piece of a shaped text: a line's box shows a few pieces.
constexpr int glyphsPerPiece = 32;

// A line width no text reaches.
constexpr qreal unwrapped = 1e9;

} // namespace

ScrollingTextItem::ScrollingTextItem(QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
    , m_animation(std::make_unique<QPropertyAnimation>(this, "x"))
{
    m_animation->setLoopCount(1);
    connect(m_animation.get(), &QAbstractAnimation::finished, this, [this] {
        if (m_scrolling)
            startNextPhase();
    });
    // A new text, font or width lays the document out again: the pieces are
    // cut anew at the next paint.
    const auto reshape = [this] { m_shaped = false; };
    connect(document(), &QTextDocument::contentsChanged, this, reshape);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, reshape);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, reshape);
}

ScrollingTextItem::~ScrollingTextItem()
{
    m_animation->stop();
}

void ScrollingTextItem::reset()
{
    m_scrolling = false;
    m_animation->stop();
    setPlainText(QString());
    m_phase = Rest;
}

void ScrollingTextItem::show(const QString& text, const QRectF& box, double textWidth)
{
    if (toPlainText() != text)
        setPlainText(text);
    const bool boxChanged = box != m_box || textWidth != m_textWidth;
    m_box = box;
    m_textWidth = textWidth;
    // A box without width has nothing to scroll through.
    const bool scroll = !text.isEmpty() && box.width() > 0 && box.width() < textWidth;
    if (!scroll) {
        m_scrolling = false;
        m_animation->stop();
        setPos(box.topLeft());
        return;
    }
    if (boxChanged && m_scrolling) {
        // The line's box moved or resized: begin again from the rest phase.
        m_animation->stop();
        m_phase = Rest;
    }
    m_scrolling = true;
    setY(box.top());
    startNextPhase();
}

void ScrollingTextItem::startNextPhase()
{
    if (m_animation->state() != QAbstractAnimation::Stopped || toPlainText().isEmpty())
        return;
    const double left = m_box.left();
    switch (m_phase) {
    case ScrollOut:
        m_animation->setDuration(int(m_textWidth / m_box.width() * scrollInMs));
        m_animation->setStartValue(left);
        m_animation->setEndValue(left - m_textWidth);
        m_phase = ScrollIn;
        break;
    case ScrollIn:
        m_animation->setDuration(scrollInMs);
        m_animation->setStartValue(left + m_box.width());
        m_animation->setEndValue(left);
        m_phase = Rest;
        break;
    case Rest:
        m_animation->setDuration(restMs);
        m_animation->setStartValue(left);
        m_animation->setEndValue(left);
        m_phase = ScrollOut;
        break;
    }
    m_animation->start();
}

void ScrollingTextItem::cutIntoPieces()
{
    m_pieces.clear();
    m_widestPiece = 0;
    QTextDocument* text = document();
    // No text width set: the document does not wrap.
    const qreal lineWidth =
        textWidth() < 0 ? unwrapped : std::max<qreal>(0, textWidth() - 2 * text->documentMargin());
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        // The block shaped as the document shapes it (the document keeps no
        // glyphs once laid out): its text in the document's font, wrapped at
        // the document's width, at the block's place.
        const QPointF origin = text->documentLayout()->blockBoundingRect(block).topLeft();
        QTextLayout shaped(block.text(), text->defaultFont());
        shaped.setTextOption(text->defaultTextOption());
        shaped.setCacheEnabled(true);
        shaped.beginLayout();
        qreal y = 0;
        for (QTextLine line = shaped.createLine(); line.isValid(); line = shaped.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        shaped.endLayout();
        const QTextLayout* layout = &shaped;
        for (const QGlyphRun& run : layout->glyphRuns()) {
            const QVector<quint32> indexes = run.glyphIndexes();
            const QVector<QPointF> positions = run.positions();
            for (int first = 0; first < indexes.size(); first += glyphsPerPiece) {
                const int count = std::min(glyphsPerPiece, int(indexes.size()) - first);
                QGlyphRun piece;
                piece.setRawFont(run.rawFont());
                piece.setFlags(run.flags());
                piece.setGlyphIndexes(indexes.mid(first, count));
                QVector<QPointF> placed = positions.mid(first, count);
                for (QPointF& at : placed)
                    at += origin;
                piece.setPositions(placed);
                const QRectF bounds = piece.boundingRect();
                m_widestPiece = std::max(m_widestPiece, bounds.width());
                m_pieces.push_back({std::move(piece), bounds});
            }
        }
    }
    std::sort(m_pieces.begin(), m_pieces.end(),
              [](const Piece& a, const Piece& b) { return a.bounds.left() < b.bounds.left(); });
    m_shaped = true;
}

void ScrollingTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    m_glyphsLastPainted = 0;
    if (!m_shaped)
        cutIntoPieces();
    // The part that can show: what the paint exposes, inside the clip (the
    // line's box when the item is inside its clipping box).
    QRectF visible = boundingRect();
    if (option && !option->exposedRect.isEmpty())
        visible &= option->exposedRect;
    if (painter->hasClipping())
        visible &= painter->clipBoundingRect();
    if (visible.isEmpty())
        return;
    // The pieces are sorted by their left edge and none is wider than the
    // widest: those from the one starting a widest piece before the visible
    // part's left edge may reach into it.
    const auto first = std::lower_bound(m_pieces.begin(), m_pieces.end(), visible.left() - m_widestPiece,
                                        [](const Piece& piece, qreal left) { return piece.bounds.left() < left; });
    const QPen pen = painter->pen();
    painter->setPen(defaultTextColor());
    for (auto piece = first; piece != m_pieces.end() && piece->bounds.left() <= visible.right(); ++piece) {
        if (!piece->bounds.intersects(visible))
            continue;
        painter->drawGlyphRun(QPointF(0, 0), piece->glyphs);
        m_glyphsLastPainted += piece->glyphs.glyphIndexes().size();
    }
    painter->setPen(pen);
}

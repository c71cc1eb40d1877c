#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QWidget>

// One strip or corner of the ring of handles around a frameless window:
// dragging it with the left button resizes (and for the top and left sides
// moves) the target window, never below the target's minimum size.
class ResizeHandle : public QWidget
{
    Q_OBJECT

public:
    enum Type {
        Top = 0,
        Bottom = 2,
        Right = 3,
        Left = 4,
        TopRight = 5,
        TopLeft = 6,
        BottomRight = 7,
        BottomLeft = 8,
        TitleRowRight = 9,
        TitleRowLeft = 10
    };

    // Thickness 5, black.
    ResizeHandle(QWidget* parent, QWidget* target, Type type);
    ResizeHandle(QWidget* parent, QWidget* target, Type type, const QColor& colour, int thickness);

    Type type() const { return m_type; }
    // The top corners and the title-row handles are always opaque black.
    void setColour(const QColor& colour);
    void setTitleRowHeight(int height);

Q_SIGNALS:
    void resized();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Geometry
    {
        QPoint position;
        QSize size;
        bool applies = false;
    };

    // The target's geometry for a drag by (dx, dy) from the press.
    Geometry dragGeometry(int dx, int dy) const;
    bool movesTarget() const;

    Type m_type;
    QPoint m_pressPosition;
    QPoint m_targetPosition;
    QSize m_targetSize;
    QWidget* m_target;
};

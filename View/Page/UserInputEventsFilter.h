#pragma once

#include <QGraphicsItem>
#include <QObject>

#include <memory>

class IWidget;
class QPropertyAnimation;

// An invisible item laid over a page widget. Over a read-only widget it
// swallows every touch, key and wheel turn; over a selectable one, when the
// controller enables the selection border, a touch selects it and a grey
// frame pulses around it until the selection moves on. GUI thread.
class UserInputEventsFilter : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity)

public:
    static constexpr int kSelectedZValue = 2048;

    explicit UserInputEventsFilter(IWidget* widget);
    ~UserInputEventsFilter() override;

    double intensity() const { return m_intensity; }
    void setIntensity(double value);
    bool acceptsInput() const { return m_enabled; }
    bool hasSelectionFrame() const { return m_animation != nullptr; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // Enabled filters let input through to the widget; others consume it.
    void passOrConsume(QEvent* event) const;

    int m_width = 0;
    int m_height = 0;
    int m_zOrder = 0;
    double m_intensity = 1.0;
    bool m_enabled = true;
    IWidget* m_widget;
    std::unique_ptr<QPropertyAnimation> m_animation;
};

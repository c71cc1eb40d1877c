#pragma once

#include "View/Monitoring/QZCentre.h"
#include "View/Widgets/FramedLabelDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"
#include "View/Widgets/WidgetTextDelegate.h"

#include <QColor>
#include <QGraphicsItem>
#include <QObject>

#include <memory>

class PainterBackground;
class PainterBorder;
class PainterLabel;
class PainterText;
class QZMSClientFacade;

// The tile that shows the monitoring service's overall status: a word ("OK",
// "Warning", "Error", "Fault", "Connecting" or "Offline") on a background of
// the status's colour. On an operated page it follows the monitoring client
// from the moment it is placed on a scene, and a completed touch opens the
// service's web page (SystemMonitorControl). It reads no device parameter and
// has no status icon. The same tile serves the device-line tile, which only
// carries a device assignment. GUI thread.
class SystemMonitor : public QObject, public WidgetBase
{
    Q_OBJECT

public:
    SystemMonitor(const DictionaryType& properties, bool operate);
    ~SystemMonitor() override;

    // The shown status: its catalogue id and background colour.
    const QString& statusTextId() const { return m_statusTextId; }
    const QColor& statusColor() const { return m_statusColor; }
    // The word the tile paints for the shown status.
    QString statusWord() { return m_textAnswers.text(nullptr); }
    bool isSubscribed() const { return m_monitoring != nullptr; }

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return {}; }
    QSize minimumSize() const override { return {8, 8}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return true; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem
    QRectF boundingRect() const override;
    QPainterPath shape() const override { return outline(false); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public Q_SLOTS:
    void becameOnline();
    void becameOffline();
    void systemOverallStatusChanged(QZCentre::EFaultSeverity status);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void geometryChanged(bool sizeChanged) override;
    void takeControl(WidgetControlPtr control) override { m_control = std::move(control); }
    void initialised() override { refresh(); }
    void showStatus(const char* textId, const QColor& color);
    // Repaints the item, or the whole scene.
    void refresh(bool wholeScene = false);
    void setShadowShown(bool shown);
    void applyEffect(const std::string& effectId);
    QPainterPath outline(bool inset) const;

    std::string m_touchState = "OffReleased";
    QString m_statusTextId;
    QColor m_statusColor;
    // The facade subscribed to; null while not subscribed.
    QZMSClientFacade* m_monitoring = nullptr;
    WidgetSurfaceDelegate m_surface;
    WidgetTextDelegate m_textAnswers;
    std::unique_ptr<PainterBackground> m_background;
    std::unique_ptr<PainterBorder> m_border;
    std::unique_ptr<PainterText> m_text;
    WidgetControlPtr m_control;
    FramedLabelDelegate m_labelAnswers;
    std::unique_ptr<PainterLabel> m_label;
};

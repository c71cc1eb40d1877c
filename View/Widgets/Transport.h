#pragma once

#include "View/Widgets/FramedLabelDelegate.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/ITransportControlDelegate.h"
#include "View/Widgets/ITransportDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"

#include <QFont>
#include <QGraphicsItem>

#include <map>
#include <memory>

class ITransportTemplate;
class PainterBackground;
class PainterBorder;
class PainterLabel;

// The row of a media player's buttons (Repeat, Prev, Play, Pause, Stop,
// Next, Shuffle, each shown when the player offers it). A tap sends the
// button's transport command through the control: press and release on the
// same button without leaving it in between; any other gesture sends
// nothing. While the device is offline or in an emergency the panel shows
// "Device is offline" instead. Without a device assignment it shows only its
// frame; on a design canvas "Transport". GUI thread.
class Transport : public WidgetBase,
                  public IStatusIndicatorDelegate,
                  public ITransportDelegate,
                  public ITransportControlDelegate
{
public:
    Transport(const DictionaryType& properties, bool operate);
    ~Transport() override;

    // The face in use (null without one), and the face for the flag,
    // created on first use.
    ITransportTemplate* currentTemplate() const { return m_currentTemplate; }
    ITransportTemplate* templateFor(bool offline);
    int pressedId() const { return m_pressedId; }

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    float aspectRatio() const override { return 5.0f; }
    QString parameterDescription() const override { return {}; }
    QSize minimumSize() const override { return {250, 50}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return false; }
    bool typeFlagB() const override { return false; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem: the panel with its caption and status icon; hits go to
    // the panel's own rectangle.
    QPainterPath shape() const override { return widgetRectPath(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override
    {
        return framedStatusIndicatorPosition(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    }
    void statusIndicatorChanged() override { showStatusIcon(); }

    // ITransportDelegate
    QRectF transportRect() override { return panelRect(); }
    QColor buttonColor() override;
    QPainterPath transportPath(bool inset) override { return outline(inset); }
    void buttonPressed(int id) override;
    void buttonMoved(int id) override;
    void buttonReleased(int id) override;

    // ITransportControlDelegate. Every record for index 0 reaches the
    // buttons face, also while the offline face shows, so that the row is
    // there when the device comes online.
    void transportInfoChanged(int index, const DictionaryType& record) override;
    void setOffline(bool offline) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void geometryChanged(bool sizeChanged) override;
    void takeControl(WidgetControlPtr control) override { m_control = std::move(control); }
    void initialised() override { refresh(); }
    void refresh();
    QRectF panelRect() const { return widgetRect(); }
    void fitPlaceholderFont();
    QPainterPath outline(bool inset) const;

    int m_pressedId = -1;
    WidgetControlPtr m_control;
    WidgetSurfaceDelegate m_surface;
    std::unique_ptr<PainterBackground> m_background;
    std::unique_ptr<PainterBorder> m_border;
    FramedLabelDelegate m_labelAnswers;
    std::unique_ptr<PainterLabel> m_label;
    // Everything the panel paints: the panel, its caption and its status
    // icon, which stands outside the panel.
    QFont m_placeholderFont;
    ITransportTemplate* m_currentTemplate = nullptr;
    std::map<int, std::unique_ptr<ITransportTemplate>> m_templates;
};

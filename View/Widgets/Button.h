#pragma once

#include "View/Widgets/FramedLabelDelegate.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"
#include "View/Widgets/WidgetTextDelegate.h"

#include <QGraphicsItem>

#include <map>
#include <memory>
#include <string>
#include <vector>

class PainterBackground;
class PainterBorder;
class PainterLabel;
class PainterText;

// The graphics item behind every button kind of a page (on/off, direct set,
// page control, recall, direct play, increment/decrement). It has two
// complete looks, on and off (colour, gradient, picture, text), and a
// darkened mixed look; the touch state (WIDGET_BUTTONSTATE), which the
// control's touch handler writes, picks the look and whether it shows
// pressed. What a touch does is decided entirely by the control its factory
// attaches; the button only draws and forwards the left-button pointer.
//
// The item's bounding rectangle covers what it paints: the button, its
// caption and its status icon, so a change of either repaints the right
// area; hits go by the button's shape only. GUI thread.
class Button : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    // `operate`: built for a running page (it then takes pointer input,
    // applies its visibility and creates its control). `hideStatus`: the
    // status icon is hidden at the end of construction.
    Button(const DictionaryType& properties, bool operate, bool hideStatus = false);
    ~Button() override;

    const std::string& touchState() const { return m_touchState; }

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return WidgetBase::parameterDescription(); }
    QSize minimumSize() const override { return {8, 8}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return true; }
    // On/off buttons (except on a touch-panel controller), and direct-set
    // and recall buttons in the stateful indicator mode.
    bool hasStatefulIndicator() const override;
    bool isNonTouchParameterWidget() const override;

    // QGraphicsItem
    // The look of the touch state shown last (for tests of its size).
    const QPixmap& lookPixmap() const;
    QPainterPath shape() const override { return shapePath(false); }
    // Beside its opaque look: its caption and its status icon, where shown.
    std::vector<QRectF> drawnBesideOpaqueArea() const override;
    // Only the part of the picture's place its look showed.
    void repaintLanded(const QRectF& target) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate: the icon sits above the top-right corner,
    // outside the border.
    QPoint statusIndicatorPosition(StatusIndicator*) override
    {
        return framedStatusIndicatorPosition(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    }
    void statusIndicatorChanged() override { showStatusIcon(); }

    // The button's outline in its rectangle, shrunk by 1 pixel on every side
    // when `inset`.
    QPainterPath shapePath(bool inset) const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void geometryChanged(bool sizeChanged) override;
    void applyValuesApart(const DictionaryType& properties) override;
    void prepareForControl() override;
    void takeControl(WidgetControlPtr control) override { m_control = std::move(control); }
    void initialised() override { updatePainters(); }
    // A page jump whose target is not a page of the current panel is
    // pointed at the current page.
    void checkPageJumpTarget();
    void applyEffect(const std::string& effectId);
    // Painters re-read their delegates and the painted area is repainted;
    // nothing before construction has finished.
    void updatePainters();
    void updatePaintedRect();
    // The opaque area of the look of the touch state shown: its face, with
    // its border's opaque part when the border is opaque.
    void updateOpaqueArea();
    QRectF buttonRect() const { return widgetRect(); }
    void paintIndeterminate(QPainter* painter) const;

    std::string m_touchState;
    // The on face with the border, the off face, their texts and the
    // caption around the bordered button.
    WidgetSurfaceDelegate m_surface;
    WidgetSurfaceDelegate m_offSurface;
    WidgetTextDelegate m_onTextAnswers;
    WidgetTextDelegate m_offTextAnswers;
    FramedLabelDelegate m_labelAnswers;
    std::unique_ptr<PainterBackground> m_onBackground;
    std::unique_ptr<PainterBackground> m_offBackground;
    std::unique_ptr<PainterBorder> m_border;
    // The cached look of each touch state, and the one of the state shown
    // now (none until a paint looks it up).
    std::map<std::string, StaticLayerCache> m_looks;
    StaticLayerCache* m_look = nullptr;
    // What the look covers: the button with its frame, inside the painted
    // rectangle; laid out with the painters, not per paint.
    QRectF m_lookRect;
    std::unique_ptr<PainterText> m_onText;
    std::unique_ptr<PainterText> m_offText;
    WidgetControlPtr m_control;
    std::unique_ptr<PainterLabel> m_label;
};

#pragma once

#include "View/Widgets/IWidget.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/WidgetProperties.h"

#include <QGraphicsItem>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <QSize>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class IStatusIndicatorDelegate;
class QColor;
class QPainter;
class StatusIndicator;

// Parameter 0 is fully assigned: a device id, an address and a parameter id.
bool isParameterAssigned(const IWidget& widget);

// The base of every page widget: the graphics item that keeps the widget's
// properties, its size and its status icon, and answers the parameter
// questions from the properties. While an edit is open every query and
// setProperty work on the editing copy. A concrete widget paints, applies
// property values in its propertyChanged and lays itself out for a new
// size in the geometry hooks. GUI thread; the status indicator alone is
// also reached from the thread that reports device states.
class CachedLabel;

class WidgetBase : public IWidget, public QGraphicsItem
{
public:
    // With a delegate the widget gets a status icon; without, none. The
    // widget starts at the size its properties give. `operating`: the widget
    // works devices on a page in operation (it then has a control); else it
    // is shown for design.
    explicit WidgetBase(IStatusIndicatorDelegate* statusDelegate, const DictionaryType& properties = {},
                        bool operating = false);
    ~WidgetBase() override;

    DictionaryType getProperties() const override { return m_current->copyDictionary(); }
    boost::any value(Key key) const override { return valueAt(key, 0); }
    int valueCount(Key key) const override { return m_current->valueCount(key); }
    boost::any valueAt(Key key, int index) const override { return m_current->value(key, index); }
    int parameterCount() const override { return m_current->parameterCount(); }
    int removeParameter(int index) override { return m_current->removeParameter(index); }
    std::string parameterDisplayName(int index) const override { return m_current->parameterDisplayName(index); }
    std::uint32_t deviceId(int index) const override { return m_current->deviceId(index); }
    std::string deviceModelName(int index) const override { return m_current->deviceModelName(index); }
    std::string parameterId(int index) const override { return m_current->parameterId(index); }
    std::vector<Caption> parameterCategories(int index) const override
    {
        return m_current->parameterCategories(index);
    }
    int beginEdit() override;
    int endEdit(bool keep) override;
    // The device, model, parameter name and channel captions of the first
    // parameter when it is fully assigned; else empty.
    QString parameterDescription() const override;
    int updateStatusIndicator() override;
    // Width over height of the widget's size; 0 for a zero height.
    float aspectRatio() const override;
    QGraphicsItem* graphicsItem() override { return this; }
    // Moves the item to the rectangle's corner and takes its size, then
    // writes the scene position and size of geometryRect() into the
    // properties; the hooks in between are the kind's own.
    void setGeometry(const QRect& rect) override;
    // Calls propertyChanged(WIDGET_PARAMETERASSIGNMENT, i, empty dictionary)
    // for every parameter, so that each widget brings its reaction up to date
    // without changing its assignment.
    void resetParameterValues() override;

    // valueAt(key, 0) through the virtual slot.
    boost::any firstValue(Key key) const { return valueAt(key, 0); }
    // The value as stored, without a copy and without the widget's own
    // valueAt: the cheap read for painting and delegate answers.
    const boost::any& storedValue(Key key, int index = 0) const
    {
        return m_current->dictionary().get(key, index < 0 ? 0u : static_cast<unsigned>(index));
    }
    // Slot `index` of the key read as a text, int, bool or colour (a missing
    // value reads "", 0, false or the colour of an empty colour dictionary).
    std::string textValue(Key key, int index = 0) const;
    int intValue(Key key, int index = 0) const;
    bool boolValue(Key key, int index = 0) const;
    QColor colorValue(Key key) const;
    bool hasProperty(Key key) const { return m_current->hasKey(key); }
    bool getProperty(Key key, int index, boost::any& value) const { return m_current->getValue(key, index, value); }
    void setProperty(Key key, int index, const boost::any& value) { m_current->setValue(key, index, value); }
    DictionaryType currentProperties() const { return getProperties(); }
    // propertyChanged(key, i, value) for every value i of the key in the dictionary.
    void applyPropertyValues(const DictionaryType& dictionary, Key key);
    // applyPropertyValues for every key of the dictionary in key order,
    // except the keys `skip` answers true for. The widget's properties first
    // share the dictionary's value table, if it has one.
    void applyAllPropertyValues(const DictionaryType& dictionary, const std::function<bool(Key)>& skip = {});
    // Applies the assignment; the status icon then hides exactly when the
    // widget is assigned.
    void assignParameter(int index, const DictionaryType& assignment);
    // The first step of a kind's propertyChanged: applies a parameter
    // assignment (WIDGET_PARAMETERASSIGNMENT) or stores any other value.
    void assignOrStore(Key key, int index, const boost::any& value);

    // What setPaintedRect last gave.
    QRectF boundingRect() const override { return m_paintedRect; }
    // The part the widget fills with fully opaque pixels (setOpaqueArea):
    // what it hides of the items beneath it. None by default.
    QPainterPath opaqueArea() const override { return m_opaqueArea; }
    // The device pixels wholly inside the opaque area on a device the item
    // is mapped to by `toDevice` (one that only scales and moves), as
    // rectangles; kept until the area or the transform changes.
    const QRegion& opaqueRegion(const QTransform& toDevice) const;
    // What the widget draws beside its opaque area, item coordinates (a
    // caption, a status icon that shows): where, with its opaque area
    // covered, it still shows. All of its bounding rectangle by default.
    virtual std::vector<QRectF> drawnBesideOpaqueArea() const { return {boundingRect()}; }
    // A picture the widget drew without while it was decoded has landed, to
    // be drawn over `target` (item coordinates): repaints the part of it the
    // widget showed. All of `target` by default.
    virtual void repaintLanded(const QRectF& target) { update(target); }

    StatusIndicator* statusIndicator() const { return m_statusIndicator.get(); }
    int setStatusIndicatorHidden(bool hidden);
    // Paints the status icon, unless the scene draws it above the page's
    // widgets (setStatusIndicatorDrawnAbove).
    int paintStatusIndicator(QPainter* painter);
    // Whether the scene draws the widget's status icon over every widget of
    // the page instead of the widget among its own layers: a neighbour
    // stacked above the widget, or raised while the operator touches it,
    // then never covers the icon.
    void setStatusIndicatorDrawnAbove(bool above) { m_statusIndicatorDrawnAbove = above; }
    int updateStatusIndicatorPosition();
    // What a device's status change shows: the status icon. Its place is read
    // again, the painted rectangle grows to take it in and the widget is
    // repainted from what it keeps; no look, caption or text is measured or
    // laid out again.
    void showStatusIcon();

protected:
    // How every kind starts from its properties; its constructor calls it
    // once the kind is complete. In this order: each value of the dictionary
    // goes through propertyChanged (but the keys `skip` answers true for),
    // then applyValuesApart; the widget takes the geometry the properties
    // give; each parameter's reaction is brought up to date
    // (resetParameterValues); prepareForControl; a widget in operation gets
    // its control (takeControl). The widget counts as initialised from then
    // on, and initialised() shows it.
    void applyInitialProperties(const DictionaryType& properties, const std::function<bool(Key)>& skip = {});
    // The steps of applyInitialProperties that are the kind's own.
    virtual void applyValuesApart(const DictionaryType& properties) { (void)properties; }
    virtual void prepareForControl() {}
    // Keeps the control (an operated widget's only) and loads what the
    // widget reads through it.
    virtual void takeControl(WidgetControlPtr control) { (void)control; }
    virtual void initialised() {}

    // The size setGeometry last gave the widget, and the rectangle of that
    // size at the item's origin.
    int widgetWidth() const { return m_size.width(); }
    int widgetHeight() const { return m_size.height(); }
    QRectF widgetRect() const { return QRectF(0, 0, m_size.width(), m_size.height()); }

    // Gives the widget the drop shadow of the effect id, or none for
    // "ID_RESSTR_LISTS_EFFECT_NONE"; a shadow it has already takes the new
    // offset.
    void applyShadowEffect(const std::string& effectId);
    // A drop shadow's bounds reach `steps` margins further (a border drawn
    // outside the widget); nothing without a shadow.
    void setShadowMarginSteps(int steps);

    // Repaints `rect` (item coordinates), a stretch a device value changed:
    // handed to the views that repaint a frame's stretches together
    // (IFrameRepaint) when only such views show the scene, else the item's
    // update(). An item drawn through an effect or its own cache takes the
    // update(), which tells them.
    void updateInFrame(const QRectF& rect);

    // The scene repaints an item only within its bounding rectangle: the
    // widget's is `body` with its captions that are shown and the place of
    // its status icon beside it. The scene is told before it changes.
    void setPaintedRect(QRectF body, std::initializer_list<const CachedLabel*> captions);
    // setPaintedRect for a body framed by a border `border` pixels wide drawn
    // outside it, with one pixel more for the border's smoothed edge.
    void setFramedPaintedRect(const QRectF& body, int border, std::initializer_list<const CachedLabel*> captions);
    // Where the status icon of a widget framed by a border `border` pixels
    // wide drawn outside its rectangle stands: on the frame's top-right
    // corner.
    QPoint framedStatusIndicatorPosition(int border) const { return {widgetWidth() + border, -border}; }
    // The widget's rectangle as a path: the hit area of a kind whose hits go
    // to its own rectangle, not to its captions or status icon.
    QPainterPath widgetRectPath() const;
    // Sets the opaque area (opaqueArea()).
    void setOpaqueArea(const QPainterPath& area);
    // Where the status icon shows, or nothing (no icon, hidden, drawn above
    // the page's widgets or with nothing to tell).
    QRectF shownStatusIcon() const;

    // The rectangle whose scene position and size the properties keep.
    virtual QRectF geometryRect() const { return widgetRect(); }
    // Called by setGeometry once the item has moved and taken the new size,
    // before the properties are written.
    virtual void resizeContent(const QRect& rect) { (void)rect; }
    // Called by setGeometry after the properties are written; sizeChanged
    // says whether the size differs from the one before.
    virtual void geometryChanged(bool sizeChanged) { (void)sizeChanged; }

    const bool m_operating;
    // False while the widget starts from its properties.
    bool m_initialised = false;

private:
    bool isParameterAssigned() const;

    WidgetProperties* m_current;
    WidgetProperties m_own;
    std::unique_ptr<WidgetProperties> m_editingCopy;
    std::unique_ptr<StatusIndicator> m_statusIndicator;
    QSize m_size;
    QRectF m_paintedRect;
    bool m_statusIndicatorDrawnAbove = false;
    QPainterPath m_opaqueArea;
    // opaqueRegion() for the transform it was last asked for.
    mutable QRegion m_opaqueRegion;
    mutable QTransform m_opaqueRegionTransform;
    mutable bool m_opaqueRegionKnown = false;
};

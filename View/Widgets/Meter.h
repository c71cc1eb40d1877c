#pragma once

#include "View/Widgets/FramedLabelDelegate.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/ValueTable.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"

#include <QFont>
#include <QGraphicsItem>

#include <map>
#include <memory>
#include <string>
#include <vector>

class PainterBackground;
class PainterBorder;
class PainterLabel;

// The level meter of a page: a bar that shows the value of one device
// parameter, filled from a base point (bar) or as a single mark (point),
// horizontally (maximum at the right or at the left) or vertically (maximum
// at the top), with an optional scale beside it. A value is placed by its
// position in the parameter's value table, the first entry at the minimum
// end; without a table the value is a distance in pixels from the minimum
// end. The lit part is one colour, three zones (red, yellow, green) split at
// two threshold values, or one of four gradients. Display only: it takes no
// input and never sends.
//
// Meters change many times a second, so everything that does not depend on
// the value (scale, border, unlit bar, and the fully lit bar with its zones
// and gloss) is drawn once into premultiplied ARGB32 pixmaps, rebuilt only
// when the size or a property changes; a value change repaints only the
// part of the bar between the old and the new position, which a page view
// gathers with the other meters' of the frame into one coarse repaint.
// GUI thread.
class Meter : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    enum Direction { MaximumRight = 0, MaximumLeft = 1, MaximumTop = 2 };
    enum BasePoint { BaseMaximum = 0, BaseCentre = 1, BaseMinimum = 2 };
    enum ColorStyle { Single = 0, Tri = 1, GradientA = 2, GradientB = 3, GradientC = 4, GradientD = 5 };

    Meter(const DictionaryType& properties, bool operate);
    ~Meter() override;

    // ---- Geometry, for the painting and for tests ----
    // The shown value as an offset from the bar's maximum end (0 = full scale).
    int level() const { return m_level; }
    // The bar's length between its two margins.
    int meterLength() const;
    // The offset from the maximum end at which a device value is shown.
    int levelOffsetOfValue(int value) const;
    QRectF barArea() const;
    // The lit part for the current level (bar type), or the mark (point type).
    QRectF litRect() const;
    // The zone boundaries as offsets from the maximum end; an unresolved
    // threshold gives -1.
    int threshold1() const { return m_threshold1; }
    int threshold2() const { return m_threshold2; }
    const std::vector<int>& deviceValues() const { return m_table->values(); }
    // How often the cached layers were drawn (for tests of the caching).
    int layerBuilds() const { return m_layerBuilds; }
    // The bar's static layer (for tests of its size).
    const StaticLayerCache& staticLayer() const { return m_staticLayer; }

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return WidgetBase::parameterDescription(); }
    QSize minimumSize() const override;
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return true; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem: the widget with its scale texts, caption and status
    // icon; hits go to the widget's own rectangle.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override;
    // The icon is drawn over the cached layers: they stay as they are.
    void statusIndicatorChanged() override;

private:
    void resizeContent(const QRect& rect) override;
    void geometryChanged(bool sizeChanged) override;
    void takeControl(WidgetControlPtr control) override;
    void initialised() override { refresh(); }
    void loadValueTables();
    void setPreviewThreshold(Key key, float ratio);
    int indexOfThresholdText(std::string text) const;
    void setPixelThresholds();
    void resetLevel();
    void showValue(int value);
    void refresh();
    void updatePaintedRect();
    double scaleTextExtent() const;
    int borderExtent() const;

    // Works out the bar's place from the size and the properties.
    void layoutBar();
    int alongExtent() const;
    int acrossExtent() const;
    int barOffset() const;
    int barWidth() const;
    int cornerRadius() const;
    QPainterPath barPath(bool inset) const;
    // The coordinate along the bar of a drawn length from the minimum end.
    double positionOf(int drawnLength) const;
    // The rectangle across the bar between two along-the-bar coordinates.
    QRectF acrossBar(double from, double to) const;
    QRectF zoneRect(int fromOffset, int toOffset) const;
    QRectF pointRect(int drawnLength) const;
    QRectF barRect(int drawnLength) const;

    // The cached layers are drawn anew at the next paint.
    void invalidateLayers()
    {
        m_staticLayer.invalidate();
        m_litLayer.invalidate();
    }
    void drawLitBar(QPainter& painter) const;
    void drawGloss(QPainter& painter) const;
    void drawScale(QPainter& painter) const;

    int m_level = 0;
    const int m_margin;
    int m_meterType = 0;
    int m_basePoint = BaseMinimum;
    int m_direction = MaximumTop;
    int m_colorStyle = Single;
    int m_threshold1 = -1;
    int m_threshold2 = -1;
    std::string m_modelName;
    std::string m_parameterKey;
    // The parameter's table, shared with the other widgets showing it.
    std::shared_ptr<const ValueTable> m_table = ValueTable::none();
    std::map<int, std::string> m_majorMarks;
    std::map<int, std::string> m_middleMarks;
    std::map<int, std::string> m_minorMarks;
    QFont m_scaleFont;
    // The bar between its margins (layoutBar()): a new value reads no
    // property to place its stretch.
    QRectF m_barArea;
    // The bar with its scale band and border: what the static layer covers.
    QRect m_layerRect;

    int m_layerBuilds = 0;
    // A scale picture the layer was drawn without (being decoded) landed:
    // the meter repaints.
    PictureWaiter m_pictureWaiter {[this] { update(); }};
    // Scale, border and unlit bar; the fully lit bar. Both at the painter's
    // scale, so that a page shown scaled still gets sharp marks and texts.
    StaticLayerCache m_staticLayer;
    StaticLayerCache m_litLayer;

    // The whole bar in the off colour, the border following it, and the
    // caption around the bordered widget.
    WidgetSurfaceDelegate m_surface;
    FramedLabelDelegate m_labelAnswers;
    std::unique_ptr<PainterBackground> m_background;
    std::unique_ptr<PainterBorder> m_border;
    WidgetControlPtr m_control;
    std::unique_ptr<PainterLabel> m_label;
};

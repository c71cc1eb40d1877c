#pragma once

#include "View/Widgets/FramedLabelDelegate.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/ValueTable.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"
#include "View/Widgets/WidgetTextDelegate.h"

#include <QGraphicsItem>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PainterBackground;
class PainterBorder;
class PainterLabel;
class PainterText;

// What the value display and the line edit share: a shaped, bordered and
// labelled box that shows the current value of one device parameter as
// text. A "Standard" parameter shows the physical text of the table entry
// nearest to the reported value, followed directly by the table's unit; a
// "Text" parameter shows the device's text (its display name until the
// device sends one). Until the device reports, an operating box shows no
// value; the design view shows the designer's text. A reported value
// repaints the box's own rectangle. GUI thread.
class ValueBox : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    ~ValueBox() override;

    int currentIndex() const { return m_currentIndex; }
    const std::string& behavior() const { return m_behavior; }
    // The text the box shows.
    QString displayedText() const;

    // IWidget
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return WidgetBase::parameterDescription(); }
    QSize minimumSize() const override { return {8, 8}; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return true; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem: the box with its frame, caption and status icon; hits
    // go to the box's shape.
    QPainterPath shape() const override { return shapePath(false); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override
    {
        return framedStatusIndicatorPosition(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    }
    void statusIndicatorChanged() override { showStatusIcon(); }

protected:
    ValueBox(const DictionaryType& properties, bool operate);

    // A new value reached the box (the derived widget brings its editors up
    // to date).
    virtual void valueShown() {}

    bool operating() const { return m_operating; }
    const std::string& modelName() const { return m_modelName; }
    const std::string& parameterKey() const { return m_parameterKey; }
    const std::vector<int>& contactValues() const { return m_table->values(); }
    const std::vector<std::string>& physicalValues() const { return m_table->texts(); }
    bool hasParameter() const { return !m_modelName.empty() && !m_parameterKey.empty(); }

private:
    void geometryChanged(bool sizeChanged) override;
    void takeControl(WidgetControlPtr control) override;
    void initialised() override { refresh(); }
    void reloadParameterInfo();
    void refresh();
    void showValue();
    QRectF boxRect() const { return widgetRect(); }
    void updatePaintedRect();
    QPainterPath shapePath(bool inset) const;

    int m_currentIndex = 0;
    bool m_hasValue = false;
    std::string m_modelName;
    std::string m_parameterKey;
    std::string m_behavior;
    std::string m_valueText;
    // The parameter's table, shared with the other widgets showing it, and
    // whether it runs one way (device values are then placed by halving).
    std::shared_ptr<const ValueTable> m_table = ValueTable::none();
    bool m_tableOneWay = false;
    // The unit after each of the table's texts, read with the table.
    std::string m_unit;
    // The fill and frame, the shown text and the caption around the frame.
    WidgetSurfaceDelegate m_surface;
    WidgetTextDelegate m_textAnswers;
    FramedLabelDelegate m_labelAnswers;
    std::unique_ptr<PainterBackground> m_background;
    std::unique_ptr<PainterBorder> m_border;
    StaticLayerCache m_staticLayer;
    std::unique_ptr<PainterText> m_text;
    WidgetControlPtr m_control;
    std::unique_ptr<PainterLabel> m_label;
};

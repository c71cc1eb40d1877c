#pragma once

#include "View/Widgets/FramedLabelDelegate.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"
#include "View/Widgets/WidgetTextDelegate.h"

#include <QGraphicsItem>

#include <map>
#include <memory>
#include <optional>
#include <string>

class PainterBackground;
class PainterBorder;
class PainterLabel;
class PainterText;

// A passive lamp of a page: it shows the OFF look of zone 0 or the ON look
// of zone 1, as its control chooses from the bound parameter's values
// (WidgetKey::CurrentZone). Each zone is one entry of
// WidgetKey::IndicatorEntries holding its value range and its look; the
// designer gives one threshold A, from which the widget derives both ranges
// through the parameter's value table: for a numeric table zone 1 is
// [A, maximum] and zone 0 [minimum, A); for a list zone 1 is the item A and
// zone 0 the first other item. Look keys live only in the entries: the
// shared ones in both, the ON keys in zone 1's, the OFF keys in zone 0's.
// It takes no input. GUI thread.
class Indicator : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    Indicator(const DictionaryType& properties, bool operate);
    ~Indicator() override;

    int currentZone() const { return m_currentZone; }
    // Both zones 0 and 1 have an entry and a look.
    bool isReady() const;
    // Threshold A as a percentage of the table and back (design tools).
    std::string percentToValueText(int percent) const;
    int valueTextToPercent(const std::string& text) const;

    // IWidget
    boost::any value(Key key) const override { return valueAt(key, 0); }
    boost::any valueAt(Key key, int index) const override;
    IWidgetControl* widgetControl() const override { return m_control.get(); }
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return WidgetBase::parameterDescription(); }
    QSize minimumSize() const override { return {8, 8}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return true; }
    bool hasStatefulIndicator() const override { return true; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem: the lamp with its border, caption and status icon;
    // hits go to the lamp's shape.
    QPainterPath shape() const override { return zoneShapePath(false); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override { return {widgetWidth(), 0}; }
    void statusIndicatorChanged() override { showStatusIcon(); }

private:
    void geometryChanged(bool sizeChanged) override;
    // The texts of a derived zone range.
    struct ZoneRange
    {
        std::string valueType;
        std::string lower;
        std::string upper;
        std::string lowerLogic;
        std::string upperLogic;
    };

    void takeControl(WidgetControlPtr control) override { m_control = std::move(control); }
    void initialised() override;
    void loadZoneTables();
    void refreshZoneTables();
    void setZoneValue(int zone, Key key, int index, const boost::any& value);
    void writeZoneRange(int zone, const ZoneRange& range);
    bool applyZoneDefaults(const std::string& thresholdA);
    std::string firstOtherListItem(const std::string& text) const;
    // The model and parameter of parameter 0; empty without an assignment.
    std::pair<std::string, std::string> parameterOfWidget(bool needAddress) const;
    void setThresholdPercent(int index, int percent);
    // Brings the painters up to date and repaints the lamp.
    void updateAppearance();
    QRectF lampRect() const { return widgetRect(); }
    void updatePaintedRect();
    QPainterPath zoneShapePath(bool inset) const;
    // A look key read from the look the key belongs to (shared keys from
    // zone 0's look); an empty value when that look is missing.
    const boost::any& lookValue(int zone, Key key) const;
    std::string lookText(int zone, Key key) const;
    // A look key as the painters read it: the ON keys and the gradient
    // from zone 1's look, every other key from zone 0's; until the lamp is
    // ready, the plain yellow look of an unready lamp.
    const boost::any& paintedLookValue(Key key) const;

    int m_currentZone = 1;
    // The painters' answers, read through paintedLookValue: zone 1's face,
    // zone 0's face with the border, each face's text, and the caption.
    WidgetLookReader m_look;
    WidgetSurfaceDelegate m_onSurface;
    WidgetSurfaceDelegate m_offSurface;
    WidgetTextDelegate m_onTextAnswers;
    WidgetTextDelegate m_offTextAnswers;
    FramedLabelDelegate m_labelAnswers;
    std::unique_ptr<PainterBackground> m_onBackground;
    std::unique_ptr<PainterBackground> m_offBackground;
    WidgetControlPtr m_control;
    std::unique_ptr<PainterBorder> m_border;
    std::unique_ptr<PainterText> m_onText;
    std::unique_ptr<PainterText> m_offText;
    std::unique_ptr<PainterLabel> m_label;
    std::map<int, DictionaryType> m_zoneTable;
    std::map<int, DictionaryType> m_lookTable;
};

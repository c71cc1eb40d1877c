#pragma once

#include "View/Widgets/IPainterBackgroundDelegate.h"
#include "View/Widgets/IPainterBorderDelegate.h"
#include "View/Widgets/IPainterLabelDelegate.h"
#include "View/Widgets/IPainterTextDelegate.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/WidgetBase.h"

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
class Indicator : public WidgetBase,
                  public IPainterBackgroundDelegate,
                  public IStatusIndicatorDelegate,
                  public IPainterBorderDelegate,
                  public IPainterTextDelegate,
                  public IPainterLabelDelegate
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
    float aspectRatio() const override;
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

    // IPainterBackgroundDelegate: each zone has its own painter.
    QPainterPath backgroundPath(PainterBackground*) override { return zoneShapePath(false); }
    QRectF backgroundRect(PainterBackground*) override { return lampRect(); }
    QColor backgroundColor(PainterBackground* painter) override;
    std::string gradientStyle(PainterBackground*) override;
    std::string imageExpansionMode(PainterBackground* painter) override;
    ImageTypeIDPair backgroundImage(PainterBackground* painter) override;
    bool isBackgroundImageVisible(PainterBackground* painter) override;
    bool isPressed(PainterBackground*) override { return false; }

    // IStatusIndicatorDelegate
    QPoint statusIndicatorPosition(StatusIndicator*) override { return {widgetWidth(), 0}; }
    void statusIndicatorChanged() override { updateAppearance(); }

    // IPainterBorderDelegate
    QPainterPath borderPath(PainterBorder*, bool inset) override { return zoneShapePath(inset); }
    QColor borderColor(PainterBorder*) override;
    int borderWidth(PainterBorder*) override;
    std::string borderStyle(PainterBorder*) override;

    // IPainterTextDelegate: each zone has its own painter.
    QPainterPath textPath(PainterText*) override { return zoneShapePath(false); }
    QRectF textRect(PainterText*) override { return lampRect(); }
    bool isTextVisible(PainterText* painter) override;
    QColor textColor(PainterText* painter) override;
    QString textFont(PainterText*) override;
    QString text(PainterText* painter) override;
    std::string textHorizontalAlignment(PainterText*) override;
    std::string textVerticalAlignment(PainterText*) override;
    std::string textDirection(PainterText*) override;

    // IPainterLabelDelegate
    bool isLabelVisible(PainterLabel*) override;
    int labelMargin(PainterLabel*) override;
    QRect labelRect(PainterLabel*) override;
    QString labelFont(PainterLabel*) override;
    QString labelText(PainterLabel*) override;
    QColor labelColor(PainterLabel*) override;
    std::string labelPosition(PainterLabel*) override;
    std::string labelAlignment(PainterLabel*) override;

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

    void applyInitialProperties(const DictionaryType& properties);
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
    void applyEffect(const std::string& effectId);
    int borderInset() const;
    QPainterPath zoneShapePath(bool inset) const;
    // A look key read from the look the key belongs to (shared keys from
    // zone 0's look); an empty value when that look is missing.
    const boost::any& lookValue(int zone, Key key) const;
    std::string lookText(int zone, Key key) const;
    QColor lookColor(int zone, Key key) const;
    // 1 for the ON painters, 0 for the OFF ones, -1 for any other.
    int zoneOf(const void* painter) const;

    const bool m_operating;
    bool m_initialised = false;
    int m_currentZone = 1;
    std::unique_ptr<PainterBackground> m_onBackground;
    std::unique_ptr<PainterBackground> m_offBackground;
    WidgetControlPtr m_control;
    std::unique_ptr<PainterBorder> m_border;
    std::unique_ptr<PainterText> m_onText;
    std::unique_ptr<PainterText> m_offText;
    std::unique_ptr<PainterLabel> m_label;
    std::map<int, DictionaryType> m_zoneTable;
    std::map<int, DictionaryType> m_lookTable;
    // Everything the lamp paints: the lamp, its border, its caption and its
    // status icon, which stands outside the lamp.
};

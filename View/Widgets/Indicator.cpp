/*
 * Paints a two-state lamp whose looks and value ranges sit in a list of zone dictionaries stored
 * under WidgetKey::IndicatorEntries, with zone 1 for ON and zone 0 for OFF. The stored list is the
 * master; m_zoneTable and m_lookTable are copies by zone id, so an edit writes the list first and
 * then renews the copies the painters read. propertyChanged() sends a key to one zone, to both or
 * to the plain properties, and ends in updateAppearance(). The threshold is kept both as a text
 * and as a percentage of the parameter's value table.
 */
#include "View/Widgets/Indicator.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterText.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetKeys.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

using Key = DictionaryType::Key;

// As the edge of a range, the first includes the threshold and the second leaves it out, which
// gives zone 0 its open upper end.
const char* const logicEqual = "ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA";
const char* const logicNotEqual = "ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA";

// Keys both looks hold; an edit goes to both.
bool isSharedLookKey(Key key)
{
    // valueAt() answers these keys from zone 0 alone. That is right only as long as
    // propertyChanged() writes them to both zones.
    static const std::vector<Key> keys {
        WIDGET_APPEARANCE_SHAPE,      WIDGET_APPEARANCE_SHAPEPOINTS,  WIDGET_APPEARANCE_CORNERRADIUS,
        WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR, WIDGET_APPEARANCE_BORDERWIDTH,
        WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_EFFECTTYPE, WIDGET_TEXT_FONT,
        WIDGET_TEXT_HALIGNMENT,       WIDGET_TEXT_VALIGNMENT,         WIDGET_APPEARANCE_DIRECTION_2,
        WIDGET_LABEL_VISIBLE,         WIDGET_LABEL_TEXT,              WIDGET_LABEL_FONT,
        WIDGET_LABEL_COLOR,           WIDGET_LABEL_POSITION,          WIDGET_LABEL_ALIGNMENT,
        WIDGET_LABEL_HALIGNMENT,      WIDGET_LABEL_VALIGNMENT,        WIDGET_LABEL_MARGIN};
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Besides routing edits to zone 1, this decides in paintedLookValue() which keys are painted from
// that zone.
bool isOnLookKey(Key key)
{
    return key == WIDGET_APPEARANCE_ONCOLOR || key == WIDGET_APPEARANCE_BUTTON_ONIMAGE ||
           key == WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE || key == WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE ||
           key == WIDGET_TEXT_ONTEXT || key == WIDGET_TEXT_ONCOLOR || key == WIDGET_TEXT_ONVISIBLE;
}

// The counterpart for zone 0. No key may stand in more than one of the three groups, because
// propertyChanged() and valueAt() test them in a different order.
bool isOffLookKey(Key key)
{
    return key == WIDGET_APPEARANCE_OFFCOLOR || key == WIDGET_APPEARANCE_BUTTON_OFFIMAGE ||
           key == WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE || key == WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE ||
           key == WIDGET_TEXT_OFFTEXT || key == WIDGET_TEXT_OFFCOLOR || key == WIDGET_TEXT_OFFVISIBLE;
}

// Sets the key where the dictionary holds it: at its top level, or else in
// the first nested dictionary (keys in order, depth first) that holds it.
bool setWhereHeld(DictionaryType& dictionary, Key key, const boost::any& value)
{
    if (dictionary.contains(key)) {
        dictionary.set(key, 0, value);
        return true;
    }
    // The keys are collected first, so the dictionary is not changed while it is being walked.
    std::vector<Key> nestedKeys;
    dictionary.forEachFirstValue([&](Key k, const boost::any& v) {
        if (v.type() == typeid(DictionaryType))
            nestedKeys.push_back(k);
    });
    for (const Key k : nestedKeys) {
        // This is a copy, so a hit further down has to be written back into its parent. Each level
        // of the recursion does so for its own child.
        DictionaryType nested = anyCastDictionaryOrEmpty(dictionary.get(k));
        if (setWhereHeld(nested, key, value)) {
            dictionary.set(k, 0, nested);
            return true;
        }
    }
    // A key that is held nowhere is not added, and the dictionary stays as it was.
    return false;
}

bool isEmpty(const DictionaryType& dictionary)
{
    bool empty = true;
    dictionary.forEachFirstValue([&empty](Key, const boost::any&) { empty = false; });
    return empty;
}

// What an indicator without both zones paints: a yellow lamp with no
// border, text, picture or caption.
const DictionaryType& unreadyLook()
{
    // Built once. It sets the ON and the OFF colours alike, so the lamp is yellow whichever zone
    // is current.
    static const DictionaryType look = [] {
        const DictionaryType yellow = DefaultWidgetProperties::colorProperties(255, 255, 0, 255);
        DictionaryType d;
        for (const Key key : {WIDGET_APPEARANCE_ONCOLOR, WIDGET_APPEARANCE_OFFCOLOR, WIDGET_APPEARANCE_BORDERCOLOR,
                              WIDGET_TEXT_ONCOLOR, WIDGET_TEXT_OFFCOLOR, WIDGET_LABEL_COLOR})
            d.set(key, 0, yellow);
        d.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, std::string("ID_RESSTR_LISTS_GRADIENT_NONE"));
        for (const Key key :
             {WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE})
            d.set(key, 0, std::string("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT"));
        // The users of effectiveBorderWidth() in this class clamp its result at 0, so a negative
        // width cannot shrink the painted frame or the shadow margin.
        d.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, -1);
        d.set(WIDGET_LABEL_MARGIN, 0, -1);
        d.set(WIDGET_APPEARANCE_DIRECTION_2, 0, std::string("ID_RESSTR_LISTS_DIRECTION_ZERODEGREES"));
        return d;
    }();
    return look;
}

const boost::any& emptyValue()
{
    // lookValue() returns a reference, so "no value" needs an object that outlives the call.
    static const boost::any none;
    return none;
}

// The first zone of the list with the id; a file may list its zones in any
// order, so a zone is never taken by its position. Null when there is none.
const DictionaryType* zoneWithId(const DictionaryTypeList& zones, int id)
{
    // The contains() test matters for id 0: without it, a zone that has no id would read as 0 and
    // pass for the OFF zone.
    const auto found = std::find_if(zones.begin(), zones.end(), [id](const DictionaryType& zone) {
        return zone.contains(WidgetKey::ZoneId) && anyCastIntOrZero(zone.get(WidgetKey::ZoneId)) == id;
    });
    // The pointer leads into the caller's list and is valid only as long as that list is neither
    // changed nor destroyed.
    return found == zones.end() ? nullptr : &*found;
}

} // namespace

// The delegates are declared as members and handed to the painters by address. Their lambdas read
// the look and the rectangle when a painter asks, so they follow later edits without being
// rebuilt. One border painter on the OFF surface serves both faces, because the border keys are
// shared by both looks.
Indicator::Indicator(const DictionaryType& properties, bool operate)
    : WidgetBase(this, properties, operate)
    , m_look([this](Key key) -> const boost::any& { return paintedLookValue(key); })
    , m_onSurface(*this, m_look, [this](bool inset) { return zoneShapePath(inset); }, [this] { return lampRect(); })
    , m_offSurface(*this, m_look, [this](bool inset) { return zoneShapePath(inset); }, [this] { return lampRect(); })
    , m_onTextAnswers(m_look, [this] { return zoneShapePath(false); }, [this] { return lampRect(); })
    , m_offTextAnswers(m_look, [this] { return zoneShapePath(false); }, [this] { return lampRect(); })
    , m_labelAnswers(m_look, [this] { return QSize(widgetWidth(), widgetHeight()); })
    , m_onBackground(std::make_unique<PainterBackground>(&m_onSurface))
    , m_offBackground(std::make_unique<PainterBackground>(&m_offSurface))
    , m_border(std::make_unique<PainterBorder>(&m_offSurface))
    , m_onText(std::make_unique<PainterText>(&m_onTextAnswers))
    , m_offText(std::make_unique<PainterText>(&m_offTextAnswers))
    , m_label(std::make_unique<PainterLabel>(&m_labelAnswers))
{
    // Set before the properties are applied, so that the second pair of delegates answers with the
    // OFF keys from the first painter update on.
    m_offSurface.setOffFace();
    m_offTextAnswers.setOffFace();
    applyInitialProperties(properties);
    // An operated lamp shows OFF until its control reports a zone; the
    // designer sees the ON look.
    m_currentZone = m_operating ? 0 : 1;
    // The member is what paint() reads and the property is what others can query; the two are kept
    // equal.
    setProperty(WidgetKey::CurrentZone, 0, m_currentZone);
}

Indicator::~Indicator() = default;

void Indicator::initialised()
{
    // The tables must be filled first: while they are empty, isReady() is false and the painters
    // would take up the yellow look.
    loadZoneTables();
    updateAppearance();
}

// ---- Zone tables ----

void Indicator::loadZoneTables()
{
    if (!hasProperty(WidgetKey::IndicatorEntries))
        return;
    for (const DictionaryType& zone : anyCastDictionaryListOrEmpty(storedValue(WidgetKey::IndicatorEntries))) {
        const int id = anyCastIntOrZero(zone.get(WidgetKey::ZoneId));
        // Zones are filed under their id, so their order in the list does not matter. The look is
        // copied out separately, which is why a look edit has to renew both tables.
        m_zoneTable[id] = zone;
        m_lookTable[id] = anyCastDictionaryOrEmpty(zone.get(WidgetKey::ZoneLook));
    }
}

bool Indicator::isReady() const
{
    // One incomplete zone is enough to put the whole lamp on the unready look. A list holding just
    // zone 1, for example, paints yellow even while the lamp is ON.
    for (const int zone : {0, 1}) {
        const auto entry = m_zoneTable.find(zone);
        const auto look = m_lookTable.find(zone);
        if (entry == m_zoneTable.end() || look == m_lookTable.end() || isEmpty(entry->second) || isEmpty(look->second))
            return false;
    }
    return true;
}

// The entries as stored (ready widgets only), zones 0 and 1 by their ids.
void Indicator::refreshZoneTables()
{
    if (!isReady())
        return;
    const DictionaryTypeList zones = anyCastDictionaryListOrEmpty(storedValue(WidgetKey::IndicatorEntries));
    if (zones.size() < 2)
        return;
    // An id that the list lacks keeps its previous copy. The look copies are not renewed here;
    // writeZoneRange() changes no look key, and setZoneValue() renews them itself.
    for (const int id : {0, 1})
        if (const DictionaryType* zone = zoneWithId(zones, id))
            m_zoneTable[id] = *zone;
}

void Indicator::setZoneValue(int zone, Key key, int index, const boost::any& value)
{
    // Edits go to a copy of the list and take effect when the copy is stored below.
    DictionaryTypeList zones = anyCastDictionaryListOrEmpty(storedValue(WidgetKey::IndicatorEntries));
    const auto entry = std::find_if(zones.begin(), zones.end(), [zone](const DictionaryType& z) {
        return z.contains(WidgetKey::ZoneId) && anyCastIntOrZero(z.get(WidgetKey::ZoneId)) == zone;
    });
    // setWhereHeld() does not add keys, so an edit of a key that the zone lacks ends here with
    // nothing stored.
    if (entry == zones.end() || !setWhereHeld(*entry, key, value))
        return;
    setProperty(WidgetKey::IndicatorEntries, index, zones);
    refreshZoneTables();
    // The looks are taken from the zone copies just refreshed, so this has to follow
    // refreshZoneTables(). Being ready means that both ids exist, so the [] lookups add no
    // entries.
    if (isReady()) {
        m_lookTable[1] = anyCastDictionaryOrEmpty(m_zoneTable[1].get(WidgetKey::ZoneLook));
        m_lookTable[0] = anyCastDictionaryOrEmpty(m_zoneTable[0].get(WidgetKey::ZoneLook));
    }
}

void Indicator::writeZoneRange(int zone, const ZoneRange& range)
{
    DictionaryTypeList zones = anyCastDictionaryListOrEmpty(storedValue(WidgetKey::IndicatorEntries));
    const auto entry = std::find_if(zones.begin(), zones.end(), [zone](const DictionaryType& z) {
        return anyCastIntOrZero(z.get(WidgetKey::ZoneId)) == zone;
    });
    if (entry == zones.end())
        return;
    // Unlike setZoneValue(), this writes at the zone's top level and creates a key that is not
    // there yet.
    entry->set(WidgetKey::ZoneLowerLogic, 0, range.lowerLogic);
    entry->set(WidgetKey::ZoneUpperLogic, 0, range.upperLogic);
    entry->set(WidgetKey::ZoneLowerThreshold, 0, range.lower);
    entry->set(WidgetKey::ZoneUpperThreshold, 0, range.upper);
    entry->set(WidgetKey::ZoneValueType, 0, range.valueType);
    setProperty(WidgetKey::IndicatorEntries, 0, zones);
    refreshZoneTables();
}

std::pair<std::string, std::string> Indicator::parameterOfWidget(bool needAddress) const
{
    // Gives both texts or neither, so callers need to test only the model. Device id 0 counts as
    // unbound. The percentage conversions also demand a parameter address, while the zone defaults
    // and the list lookup do without one.
    const int deviceId = anyCastIntOrZero(firstValue(WIDGET_CONTROL_DEVICEID));
    if (deviceId == 0 || (needAddress && !hasProperty(WIDGET_CONTROL_PARAMETERADDRESS)))
        return {};
    const std::string model = DeviceLink::current().deviceModelText(static_cast<std::uint32_t>(deviceId));
    const std::string parameter = anyCastStringOrEmpty(firstValue(WIDGET_CONTROL_PARAMETERID));
    if (model.empty() || parameter.empty())
        return {};
    return {model, parameter};
}

// Zone 1 = [A, maximum] and zone 0 = [minimum, A) for a numeric table; the
// item A and the first other item for a list. False (nothing written) for a
// widget without a model or parameter, or with another kind of table.
bool Indicator::applyZoneDefaults(const std::string& thresholdA)
{
    const auto [model, parameter] = parameterOfWidget(false);
    if (model.empty())
        return false;
    const ValueTableLink& link = ValueTableLink::current();
    const std::string means = link.tableMeans(model, parameter);
    // Zone 1 starts as the single value A. For a list that is already the final range; a numeric
    // table moves its upper end below.
    ZoneRange on {means, thresholdA, thresholdA, logicEqual, logicEqual};
    ZoneRange off {means, std::string(), std::string(), logicEqual, logicEqual};
    if (means == "List") {
        // Zone 0 becomes one single item too. With the items "Off", "On" and "Auto" and A = "On",
        // zone 0 is "Off", and "Auto" lies in neither range. A list with no other item gives zone
        // 0 empty thresholds.
        off.lower = off.upper = firstOtherListItem(thresholdA);
    } else if (means == "Input") {
        // With a minimum of 0, a maximum of 100 and A = 40, zone 1 runs from 40 to 100 and zone 0
        // from 0 up to but not including 40. The zones meet without sharing a value.
        on.upper = link.maximumValue(model, parameter);
        off.lower = link.minimumValue(model, parameter);
        off.upper = thresholdA;
        off.upperLogic = logicNotEqual;
    } else {
        return false;
    }
    writeZoneRange(1, on);
    writeZoneRange(0, off);
    return true;
}

std::string Indicator::firstOtherListItem(const std::string& text) const
{
    const auto [model, parameter] = parameterOfWidget(false);
    const ValueTableLink& link = ValueTableLink::current();
    if (model.empty() || link.tableMeans(model, parameter) != "List")
        return {};
    // The table's own order decides: for the items "Off" and "On", the text "On" gives "Off" and
    // the text "Off" gives "On".
    for (const std::string& item : link.physicalValues(model, parameter))
        if (item != text)
            return item;
    return {};
}

std::string Indicator::percentToValueText(int percent) const
{
    if (percent > 100 || percent < 0)
        return {};
    const auto [model, parameter] = parameterOfWidget(true);
    const ValueTableLink& link = ValueTableLink::current();
    const std::vector<std::string> values = model.empty() ? std::vector<std::string>() : link.physicalValues(model, parameter);
    if (values.empty())
        return {};
    // The percentage is a position in the table, not a share of the numeric range. With 5 values,
    // 30 % gives 4 * 30 / 100 = 1.2, rounded up to index 2, the third value. Rounding up undoes
    // the truncation in valueTextToPercent(): index 3 of 8 values is stored as 42 %, which gives
    // 2.94 and so index 3 again. This holds for tables of up to 101 values.
    const float exact = (float(values.size()) - 1.0f) * float(percent) / 100.0f;
    const auto index = static_cast<std::size_t>(std::ceil(double(exact)));
    return index < values.size() ? values[index] + link.inputUnit(model, parameter) : std::string();
}

// A table of one value has it at 0 %.
int Indicator::valueTextToPercent(const std::string& text) const
{
    const auto [model, parameter] = parameterOfWidget(true);
    const ValueTableLink& link = ValueTableLink::current();
    const std::vector<std::string> values = model.empty() ? std::vector<std::string>() : link.physicalValues(model, parameter);
    // Without a table there is no position to work out, and the middle stands in for it.
    if (values.empty())
        return 50;
    // Also keeps the division below from dividing by zero.
    if (values.size() == 1)
        return 0;
    const std::string unit = link.inputUnit(model, parameter);
    std::size_t index = 0;
    // The unit is appended for the comparison because percentToValueText() returns its texts with
    // the unit.
    while (index < values.size() && values[index] + unit != text)
        ++index;
    // Multiplying first keeps the fraction until the integer division: index 2 of 5 values gives
    // 200 / 4 = 50.
    return static_cast<int>(static_cast<unsigned>(index * 100) / static_cast<unsigned>(values.size() - 1));
}

void Indicator::setThresholdPercent(int index, int percent)
{
    // Both zones carry the same percentage, so valueAt() can read it from zone 1 alone.
    setZoneValue(1, WidgetKey::ZoneThresholdPercent, index, percent);
    setZoneValue(0, WidgetKey::ZoneThresholdPercent, index, percent);
}

// ---- Properties ----

boost::any Indicator::valueAt(Key key, int index) const
{
    if (isSharedLookKey(key) || isOffLookKey(key))
        return lookValue(0, key);
    if (isOnLookKey(key))
        return lookValue(1, key);
    // Threshold A is the lower end of zone 1, so zone 1 answers for both forms of the threshold.
    // The index plays no part for keys held in a zone.
    if (key == WidgetKey::ZoneLowerThreshold || key == WidgetKey::ZoneThresholdPercent) {
        const auto zone = m_zoneTable.find(1);
        return zone == m_zoneTable.end() ? boost::any() : zone->second.get(key);
    }
    return WidgetBase::valueAt(key, index);
}

void Indicator::propertyChanged(Key key, int index, const boost::any& value)
{
    if (key == WIDGET_PARAMETERASSIGNMENT) {
        // The assignment comes first, because applyZoneDefaults() looks up the value table through
        // the widget's device and parameter properties.
        assignParameter(index, anyCastDictionaryOrEmpty(value));
        // Threshold A is zone 1's lower threshold, wherever the list holds zone 1.
        const DictionaryTypeList zones = anyCastDictionaryListOrEmpty(storedValue(WidgetKey::IndicatorEntries));
        const DictionaryType* on = zones.size() >= 2 ? zoneWithId(zones, 1) : nullptr;
        if (on) {
            const std::string thresholdA = anyCastStringOrEmpty(on->get(WidgetKey::ZoneLowerThreshold));
            const bool held = on->contains(WidgetKey::ZoneLowerThreshold);
            applyZoneDefaults(thresholdA);
            // The percentage follows the new table in the designer only, and only if zone 1 held a
            // threshold in the list read above.
            if (!m_operating && held)
                setThresholdPercent(index, valueTextToPercent(thresholdA));
        }
    } else if (key == WidgetKey::IndicatorEntries) {
        setProperty(key, index, value);
    } else if (isSharedLookKey(key)) {
        setZoneValue(1, key, index, value);
        setZoneValue(0, key, index, value);
    } else if (key == WidgetKey::ZoneLowerThreshold) {
        const std::string text = anyCastStringOrEmpty(value);
        // The text and the percentage are two forms of one threshold, so an edit of either
        // rewrites the other. Here the text leads and the percentage is derived from it.
        applyZoneDefaults(text);
        setThresholdPercent(index, valueTextToPercent(text));
    } else if (key == WidgetKey::ZoneThresholdPercent) {
        // Here the percentage leads. A value outside 0 to 100 gives an empty text, which then
        // becomes threshold A.
        setThresholdPercent(index, anyCastIntOrZero(value));
        applyZoneDefaults(percentToValueText(anyCastIntOrZero(value)));
    } else if (isOnLookKey(key)) {
        setZoneValue(1, key, index, value);
    } else if (isOffLookKey(key)) {
        setZoneValue(0, key, index, value);
    } else {
        setProperty(key, index, value);
    }

    // A second pass for side effects, after the value has been stored above. A zone value that is
    // not an int counts as 0, the OFF face.
    if (key == WidgetKey::CurrentZone) {
        m_currentZone = value.type() == typeid(int) ? boost::any_cast<int>(value) : 0;
    } else if (key == WIDGET_GENERAL_VISIBLE && m_operating) {
        setVisible(anyCastBoolOrFalse(value));
    } else if (!m_operating && (isOnLookKey(key) || isOffLookKey(key))) {
        // The designer sees the look being edited.
        m_currentZone = isOnLookKey(key) ? 1 : 0;
        // Uses setProperty(), as the member is already set and the repaint follows below; going
        // through propertyChanged() would run this method again.
        setProperty(WidgetKey::CurrentZone, index, m_currentZone);
    }
    // A zone change repaints the lamp only, like every other change.
    updateAppearance();
}

void Indicator::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        updateAppearance();
}

// ---- Appearance ----

void Indicator::updateAppearance()
{
    if (!m_initialised)
        return;
    // The effect is a shared key, so zone 1's look can answer for both. A look without the key
    // leaves the present shadow alone.
    const auto look = m_lookTable.find(1);
    if (look != m_lookTable.end() && look->second.contains(WIDGET_APPEARANCE_EFFECTTYPE))
        applyShadowEffect(anyCastStringOrEmpty(look->second.get(WIDGET_APPEARANCE_EFFECTTYPE)));
    // Both faces are updated whichever is showing, so neither is out of date when the zone
    // changes.
    m_onBackground->update();
    m_onText->update();
    m_offBackground->update();
    m_offText->update();
    m_border->update();
    // The caption and the status icon have to be placed before updatePaintedRect(), which takes
    // their areas into the item's rectangle.
    m_label->update();
    updateStatusIndicatorPosition();
    updatePaintedRect();
    setShadowMarginSteps(std::max(0, m_look.effectiveBorderWidth()));
    update(boundingRect());
}

// The scene repaints an item only within its bounding rectangle, so that
// rectangle takes in the border, the caption and the status icon beside the
// lamp.
void Indicator::updatePaintedRect()
{
    setFramedPaintedRect(lampRect(), std::max(0, m_look.effectiveBorderWidth()), {&m_label->label()});
}

QPainterPath Indicator::zoneShapePath(bool inset) const
{
    // An unready lamp has no stored shape to rely on, so an empty shape name and a radius of -1
    // are passed. Otherwise zone 0 supplies the outline for both faces, the shape keys being
    // shared.
    if (!isReady())
        return Common::shapePath(std::string(), lampRect(), -1, inset, QString());
    return Common::shapePath(lookText(0, WIDGET_APPEARANCE_SHAPE), lampRect(),
                             anyCastIntOrZero(lookValue(0, WIDGET_APPEARANCE_CORNERRADIUS)), inset,
                             Common::toQString(lookText(0, WIDGET_APPEARANCE_SHAPEPOINTS)));
}

void Indicator::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The border goes first, so the face covers it where they overlap. A zone other than 0 or 1
    // paints no face, which leaves the border, the icon and the caption.
    m_border->paint(painter);
    if (m_currentZone == 1) {
        m_onBackground->paint(painter);
        m_onText->paint(painter);
    } else if (m_currentZone == 0) {
        m_offBackground->paint(painter);
        m_offText->paint(painter);
    }
    // Painted after the face, so that the icon and the caption are not covered by it.
    paintStatusIndicator(painter);
    m_label->paint(painter);
    painter->restore();
}

// ---- Looks ----

const boost::any& Indicator::lookValue(int zone, Key key) const
{
    // The reference leads into m_lookTable, and the next edit of a zone may invalidate it; copy
    // the value to keep it longer.
    const auto look = m_lookTable.find(zone);
    return look == m_lookTable.end() ? emptyValue() : look->second.get(key);
}

std::string Indicator::lookText(int zone, Key key) const
{
    return anyCastStringOrEmpty(lookValue(zone, key));
}

const boost::any& Indicator::paintedLookValue(Key key) const
{
    // Checked at each request, so the stored look takes over as soon as both zones are complete.
    // The ON keys and the gradient come from zone 1 and the other keys, such as the border and the
    // caption, from zone 0.
    if (!isReady())
        return unreadyLook().get(key);
    return lookValue(isOnLookKey(key) || key == WIDGET_APPEARANCE_GRADIENTSTYLE ? 1 : 0, key);
}

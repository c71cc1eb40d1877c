/*
 * Keeps a widget's properties, geometry, status icon and painted bounds in step. Reads and writes
 * of properties go through m_current, which points to m_own or, while an edit is open, to
 * m_editingCopy. At the start applyInitialProperties sends each value through the kind's
 * propertyChanged, which stores it by way of assignOrStore, and then sets the geometry. Bounds may
 * change only after the scene has been told, so the methods that change them call
 * prepareGeometryChange first.
 */
#include "View/Widgets/WidgetBase.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Properties/ColourFunctions.h"
#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextBuilders.h"
#include "View/Widgets/CachedLabel.h"
#include "View/Widgets/IFrameRepaint.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"

#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>

namespace {

// The category whose label parameterDescription replaces with the widget's own component label.
const char* const snapshotGroupName = "Snapshot Group";

} // namespace

// The size is read here already, so a first setGeometry with the same size reports no size change.
// Taking the address of m_own before it is constructed is fine, as nothing is read through it yet.
WidgetBase::WidgetBase(IStatusIndicatorDelegate* statusDelegate, const DictionaryType& properties, bool operating)
    : m_operating(operating)
    , m_current(&m_own)
    , m_size(anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_SIZEWIDTH)),
             anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_SIZEHEIGHT)))
{
    if (statusDelegate)
        m_statusIndicator = std::make_unique<StatusIndicator>(statusDelegate);
}

WidgetBase::~WidgetBase()
{
    m_editingCopy.reset();
    m_statusIndicator.reset();
}

int WidgetBase::beginEdit()
{
    // Edits do not nest: a second call is refused and leaves the open copy as it is.
    if (m_editingCopy)
        return IWidgetControl::noValue;
    m_editingCopy = std::make_unique<WidgetProperties>(m_own);
    m_current = m_editingCopy.get();
    return 0;
}

int WidgetBase::endEdit(bool keep)
{
    if (!m_editingCopy)
        return IWidgetControl::noValue;
    // Pointed back before the copy is destroyed, so m_current never dangles. Only properties are
    // kept or dropped here; propertyChanged is not called.
    m_current = &m_own;
    if (keep)
        m_own.assign(*m_editingCopy);
    m_editingCopy.reset();
    return 0;
}

bool isParameterAssigned(const IWidget& widget)
{
    return widget.deviceId(0) != 0 &&
           !anyCastStringOrEmpty(widget.valueAt(WIDGET_CONTROL_PARAMETERADDRESS, 0)).empty() &&
           !widget.parameterId(0).empty();
}

bool WidgetBase::isParameterAssigned() const
{
    // The :: is needed because this member hides the free function of the same name.
    return ::isParameterAssigned(*this);
}

std::string WidgetBase::textValue(Key key, int index) const
{
    return anyCastStringOrEmpty(storedValue(key, index));
}

int WidgetBase::intValue(Key key, int index) const
{
    return anyCastIntOrZero(storedValue(key, index));
}

bool WidgetBase::boolValue(Key key, int index) const
{
    return anyCastBoolOrFalse(storedValue(key, index));
}

QColor WidgetBase::colorValue(Key key) const
{
    // The pointer form of any_cast gives null for a value of another type, where the reference
    // form would throw.
    const auto* color = boost::any_cast<DictionaryType>(&storedValue(key));
    return Common::colorFromDictionary(color ? *color : DictionaryType());
}

QString WidgetBase::parameterDescription() const
{
    if (!isParameterAssigned())
        return {};
    std::vector<Caption> categories = parameterCategories(0);
    // Only a sole snapshot category is relabelled, and only in this local copy; the stored
    // categories stay as they are.
    if (categories.size() == 1 && categories.front().first == snapshotGroupName &&
        hasProperty(WIDGET_CONTROL_COMPONENTLABEL))
        categories.front().second = anyCastStringOrEmpty(valueAt(WIDGET_CONTROL_COMPONENTLABEL, 0));
    std::vector<std::pair<QString, QString>> pairs;
    for (const auto& [name, label] : categories)
        pairs.emplace_back(Common::toQString(name), Common::toQString(label));
    return Common::widgetInfoText(deviceId(0), deviceModelName(0), Common::toQString(parameterDisplayName(0)),
                                  pairs);
}

float WidgetBase::aspectRatio() const
{
    // Converted before dividing, since whole numbers would lose the fraction: 50 by 200 gives
    // 0.25, not 0.
    return m_size.height() == 0 ? 0.0f : static_cast<float>(m_size.width()) / static_cast<float>(m_size.height());
}

void WidgetBase::applyShadowEffect(const std::string& effectId)
{
    if (effectId == "ID_RESSTR_LISTS_EFFECT_NONE") {
        if (graphicsEffect()) {
            prepareGeometryChange();
            setGraphicsEffect(nullptr);
        }
        return;
    }
    prepareGeometryChange();
    // The cast gives null both without an effect and with one of another kind. The item owns its
    // effect, so setGraphicsEffect deletes the one it replaces.
    if (auto* shadow = dynamic_cast<Common::GraphicsDropShadowEffectEx*>(graphicsEffect()))
        shadow->setEffect(effectId);
    else
        setGraphicsEffect(new Common::GraphicsDropShadowEffectEx(effectId));
}

void WidgetBase::setShadowMarginSteps(int steps)
{
    if (auto* shadow = dynamic_cast<Common::GraphicsDropShadowEffectEx*>(graphicsEffect()))
        shadow->setMarginSteps(steps);
}

int WidgetBase::updateStatusIndicator()
{
    return setStatusIndicatorHidden(!m_current->isUnassigned());
}

void WidgetBase::resetParameterValues()
{
    const int count = parameterCount();
    for (int i = 0; i < count; ++i)
        propertyChanged(WIDGET_PARAMETERASSIGNMENT, i, DictionaryType());
}

void WidgetBase::applyPropertyValues(const DictionaryType& dictionary, Key key)
{
    const std::size_t count = dictionary.valueCount(key);
    for (std::size_t i = 0; i < count; ++i)
        propertyChanged(key, static_cast<int>(i), dictionary.get(key, static_cast<unsigned>(i)));
}

void WidgetBase::applyAllPropertyValues(const DictionaryType& dictionary, const std::function<bool(Key)>& skip)
{
    // The values written below that equal the shared table's cost this
    // widget no copy.
    m_current->shareTableOf(dictionary);
    // The callback ignores the value it is given, because applyPropertyValues reads every slot of
    // the key: three values make three propertyChanged calls, with indexes 0 to 2.
    dictionary.forEachFirstValue([&](Key key, const boost::any&) {
        if (!skip || !skip(key))
            applyPropertyValues(dictionary, key);
    });
}

void WidgetBase::assignParameter(int index, const DictionaryType& assignment)
{
    m_current->assignParameter(index, assignment);
    updateStatusIndicator();
}

void WidgetBase::assignOrStore(Key key, int index, const boost::any& value)
{
    // An assignment has to take this way for the status icon to follow it; setProperty leaves the
    // icon alone.
    if (key == WIDGET_PARAMETERASSIGNMENT)
        assignParameter(index, anyCastDictionaryOrEmpty(value));
    else
        setProperty(key, index, value);
}

// Must run from the concrete kind's constructor: called from a base constructor, the virtual hooks
// would not reach the kind's overrides. The values come before the geometry so that resizeContent
// can read them, and the control comes last, when the widget it is given is filled in.
void WidgetBase::applyInitialProperties(const DictionaryType& properties, const std::function<bool(Key)>& skip)
{
    m_initialised = false;
    applyAllPropertyValues(properties, skip);
    applyValuesApart(properties);
    setGeometry(Common::geometryFromDictionary(properties));
    resetParameterValues();
    prepareForControl();
    if (m_operating)
        takeControl(createWidgetControl(this, statusIndicator()));
    m_initialised = true;
    initialised();
}

void WidgetBase::setGeometry(const QRect& rect)
{
    // Compared before m_size is overwritten below.
    const bool sizeChanged = rect.size() != m_size;
    prepareGeometryChange();
    setPos(rect.topLeft());
    m_size = rect.size();
    resizeContent(rect);
    // Mapped after setPos, so the properties get the new place in scene coordinates. A rectangle
    // at (30, 40) in a parent moved by (10, 0) is stored at (40, 40). The int conversions cut
    // fractions towards zero.
    const QRectF scene = mapRectToScene(geometryRect());
    setProperty(WIDGET_APPEARANCE_POSITIONX, 0, int(scene.x()));
    setProperty(WIDGET_APPEARANCE_POSITIONY, 0, int(scene.y()));
    setProperty(WIDGET_APPEARANCE_SIZEWIDTH, 0, int(scene.width()));
    setProperty(WIDGET_APPEARANCE_SIZEHEIGHT, 0, int(scene.height()));
    geometryChanged(sizeChanged);
}

int WidgetBase::setStatusIndicatorHidden(bool hidden)
{
    if (m_statusIndicator)
        m_statusIndicator->setHidden(hidden);
    return 0;
}

int WidgetBase::paintStatusIndicator(QPainter* painter)
{
    if (m_statusIndicator && !m_statusIndicatorDrawnAbove)
        m_statusIndicator->paint(painter);
    return 0;
}

int WidgetBase::updateStatusIndicatorPosition()
{
    if (m_statusIndicator)
        m_statusIndicator->updatePosition();
    return 0;
}

void WidgetBase::showStatusIcon()
{
    updateStatusIndicatorPosition();
    if (const StatusIndicator* indicator = statusIndicator()) {
        const QRectF icon(indicator->position(), QSizeF(StatusIndicator::iconSide, StatusIndicator::iconSide));
        // The rectangle only grows here; setPaintedRect is what can shrink it again.
        if (!m_paintedRect.contains(icon)) {
            prepareGeometryChange();
            m_paintedRect |= icon;
        }
    }
    update(m_paintedRect);
}

void WidgetBase::updateInFrame(const QRectF& rect)
{
    const QGraphicsScene* shown = scene();
    if (!shown || !isVisible())
        return;
    // The direct way is open only if neither the item nor any ancestor has an effect and the item
    // has no cache. The check for no views is needed because all_of is true for an empty list.
    bool gathered = cacheMode() == QGraphicsItem::NoCache;
    for (const QGraphicsItem* item = this; gathered && item; item = item->parentItem())
        gathered = item->graphicsEffect() == nullptr;
    const QList<QGraphicsView*> views = shown->views();
    gathered = gathered && !views.isEmpty() && std::all_of(views.begin(), views.end(), [](QGraphicsView* view) {
                   return dynamic_cast<IFrameRepaint*>(view) != nullptr;
               });
    if (!gathered) {
        update(rect);
        return;
    }
    const QRectF onScene = mapRectToScene(rect);
    for (QGraphicsView* view : views)
        dynamic_cast<IFrameRepaint*>(view)->repaintInFrame(onScene);
}

void WidgetBase::setPaintedRect(QRectF body, std::initializer_list<const CachedLabel*> captions)
{
    for (const CachedLabel* caption : captions) {
        if (caption->isVisible())
            body |= caption->rect();
    }
    // The icon's place is taken in even while it is hidden, so showing it there needs no change of
    // bounds.
    if (const StatusIndicator* indicator = statusIndicator())
        body |= QRectF(indicator->position(), QSizeF(StatusIndicator::iconSide, StatusIndicator::iconSide));
    if (body != m_paintedRect) {
        prepareGeometryChange();
        m_paintedRect = body;
    }
}

void WidgetBase::setFramedPaintedRect(const QRectF& body, int border,
                                      std::initializer_list<const CachedLabel*> captions)
{
    // A border of 2 gives a frame of 3: a body of 100 by 40 at (0, 0) becomes 106 by 46 at (-3,
    // -3).
    const int frame = border + 1;
    setPaintedRect(body.adjusted(-frame, -frame, frame, frame), captions);
}

QPainterPath WidgetBase::widgetRectPath() const
{
    QPainterPath path;
    path.addRect(widgetRect());
    return path;
}

void WidgetBase::setOpaqueArea(const QPainterPath& area)
{
    if (area == m_opaqueArea)
        return;
    m_opaqueArea = area;
    // The region is worked out again only when next asked for.
    m_opaqueRegionKnown = false;
}

const QRegion& WidgetBase::opaqueRegion(const QTransform& toDevice) const
{
    if (m_opaqueRegionKnown && toDevice == m_opaqueRegionTransform)
        return m_opaqueRegion;
    // Marked as known before the test for an empty area, so that an empty answer is kept too.
    m_opaqueRegionKnown = true;
    m_opaqueRegionTransform = toDevice;
    m_opaqueRegion = QRegion();
    if (m_opaqueArea.isEmpty())
        return m_opaqueRegion;
    // The pixels whose middles the area covers, less those at its edge: a
    // pixel counts only with its four neighbours, so that none the area
    // covers only in part (an antialiased edge) hides what lies beneath.
    const QRegion filled(m_opaqueArea.toFillPolygon(toDevice).toPolygon(), Qt::WindingFill);
    // A filled block of 10 by 10 pixels at (0, 0) leaves 8 by 8 at (1, 1); a strip one or two
    // pixels wide leaves nothing.
    m_opaqueRegion = filled & filled.translated(1, 0) & filled.translated(-1, 0) & filled.translated(0, 1)
                     & filled.translated(0, -1);
    return m_opaqueRegion;
}

QRectF WidgetBase::shownStatusIcon() const
{
    // Unlike setPaintedRect, which reserves the icon's place, this answers an empty rectangle
    // whenever the widget itself would draw no icon.
    if (!m_statusIndicator || m_statusIndicatorDrawnAbove || m_statusIndicator->isHidden()
        || m_statusIndicator->deviceStatus() == StatusIndicator::Normal)
        return QRectF();
    return QRectF(m_statusIndicator->position(), QSizeF(StatusIndicator::iconSide, StatusIndicator::iconSide));
}

/*
 * Draws a button from cached layers, one per touch state, and forwards the pointer to the attached
 * control. Property changes arrive in propertyChanged: a new touch state only switches the layer
 * shown, while any other key makes updatePainters lay everything out again and drop the layers.
 * The painters read their settings through delegate objects that call back into the button, so a
 * property has to be stored before they are updated. updatePainters does nothing until
 * m_initialised is set. paint fills a missing layer, then draws the status icon and the caption
 * after it.
 */
#include "View/Widgets/Button.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Geometry/ShapeFunctions.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/WidgetTypeNames.h"
#include "View/Widgets/ButtonState.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/PainterBorder.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/PainterText.h"
#include "View/Widgets/StatusIndicator.h"

#include <QGraphicsEffect>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const char* const pageControlType = "ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON";
const char* const onOffType = "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON";
const char* const pageJump = "ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP";
const char* const statefulMode = "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL";
constexpr int touchPanel = 2;

// Keys the button does not apply itself: the touch-panel mirrors of the
// increment/decrement settings, and the touch state, applied last.
bool isAppliedApart(DictionaryType::Key key)
{
    return key == WIDGET_CONTROL_UPPERBOUNDVALUE_2 || key == WIDGET_CONTROL_LOWERBOUNDVALUE_2 ||
           key == WIDGET_CONTROL_INCDECSTEP_2 || key == WIDGET_BUTTONSTATE;
}

int currentControllerType()
{
    const PanelLink& link = PanelLink::current();
    return link.controllerType(link.currentPanelAndPage().first);
}

} // namespace

// The painters are given pointers to the delegate members, so these must stay declared before
// them: members are built in declaration order and destroyed in reverse.
Button::Button(const DictionaryType& properties, bool operate, bool hideStatus)
    : WidgetBase(this, properties, operate)
    , m_surface(*this, [this](bool inset) { return shapePath(inset); }, [this] { return buttonRect(); })
    , m_offSurface(*this, [this](bool inset) { return shapePath(inset); }, [this] { return buttonRect(); })
    , m_onTextAnswers(*this, [this] { return shapePath(false); }, [this] { return buttonRect(); })
    , m_offTextAnswers(*this, [this] { return shapePath(false); }, [this] { return buttonRect(); })
    , m_labelAnswers(*this, [this] { return QSize(widgetWidth(), widgetHeight()); })
    , m_onBackground(std::make_unique<PainterBackground>(&m_surface))
    , m_offBackground(std::make_unique<PainterBackground>(&m_offSurface))
    , m_border(std::make_unique<PainterBorder>(&m_surface))
    , m_onText(std::make_unique<PainterText>(&m_onTextAnswers))
    , m_offText(std::make_unique<PainterText>(&m_offTextAnswers))
    , m_label(std::make_unique<PainterLabel>(&m_labelAnswers))
{
    setPaintedRect(buttonRect(), {});
    m_surface.setPressedSource([this] { return m_touchState == ButtonTouchState::OnPressed; });
    m_offSurface.setOffFace();
    m_offSurface.setPressedSource([this] { return m_touchState == ButtonTouchState::OffPressed; });
    m_offTextAnswers.setOffFace();
    applyInitialProperties(properties, isAppliedApart);
    if (m_operating) {
        // Needs the type and the indicator mode applied above: a button with a stateful indicator
        // starts off, the others start on. The state is stored with setProperty directly, which
        // skips the repainting work of propertyChanged.
        m_touchState = hasStatefulIndicator() ? ButtonTouchState::OffReleased : ButtonTouchState::OnReleased;
        setProperty(WIDGET_BUTTONSTATE, 0, m_touchState);
    }
    if (hideStatus)
        setStatusIndicatorHidden(true);
}

// Defined here because the header only forward-declares the painters, whose complete types
// unique_ptr needs to delete them.
Button::~Button() = default;

void Button::applyValuesApart(const DictionaryType& properties)
{
    applyPropertyValues(properties, WIDGET_BUTTONSTATE);
}

void Button::prepareForControl()
{
    if (textValue(WIDGET_GENERAL_TYPE) == pageControlType)
        checkPageJumpTarget();
}

void Button::checkPageJumpTarget()
{
    if (textValue(WIDGET_CONTROL_PAGECONTROLACTION) != pageJump)
        return;
    const PanelLink& link = PanelLink::current();
    const auto [panel, page] = link.currentPanelAndPage();
    const std::vector<int> pages = link.pageIds(panel);
    // With pages 1, 2 and 5, a target of 4 is replaced by the current page. Going through
    // propertyChanged stores it like any other change.
    if (std::find(pages.begin(), pages.end(), intValue(WIDGET_CONTROL_PAGEID)) == pages.end())
        propertyChanged(WIDGET_CONTROL_PAGEID, 0, page);
}

void Button::propertyChanged(Key key, int index, const boost::any& value)
{
    if (key == WIDGET_PARAMETERASSIGNMENT) {
        assignParameter(index, anyCastDictionaryOrEmpty(value));
    } else if (key == WIDGET_BUTTONSTATE) {
        // A handler shows its state again after every device value; an
        // unchanged state changes nothing.
        const std::string state = anyCastStringOrEmpty(value);
        setProperty(key, index, value);
        if (state == m_touchState)
            return;
        m_touchState = state;
        // Makes the next paint look up the new state's layer. Layers already drawn stay in the
        // map, so switching back to an earlier state need not draw it again.
        m_look = nullptr;
        if (m_initialised)
            updateOpaqueArea();
        // Both looks are laid out already: only the drawing changes.
        if (m_initialised)
            update(boundingRect());
        return;
    } else {
        setProperty(key, index, value);
    }
    if (key == WIDGET_GENERAL_TYPE && anyCastStringOrEmpty(value) == pageControlType)
        setStatusIndicatorHidden(true);
    else if (key == WIDGET_GENERAL_VISIBLE && m_operating)
        setVisible(anyCastBoolOrFalse(value));
    else if (key == WIDGET_APPEARANCE_EFFECTTYPE)
        applyShadowEffect(anyCastStringOrEmpty(value));
    updatePainters();
}

void Button::updatePainters()
{
    if (!m_initialised)
        return;
    // The painters come first: the painted rectangle reads the caption's label, and the opaque
    // area asks the backgrounds and the border, so both would otherwise use the old layout.
    m_onBackground->update();
    m_offBackground->update();
    m_border->update();
    m_label->update();
    m_onText->update();
    m_offText->update();
    // m_look points into this map and must be reset together with it, or it would dangle.
    m_looks.clear();
    m_look = nullptr;
    updateStatusIndicatorPosition();
    setShadowMarginSteps(WidgetSurfaceDelegate::effectiveBorderWidth(*this));
    updatePaintedRect();
    updateOpaqueArea();
    update(boundingRect());
}

// The button, its caption and the place of its status icon; the look's
// part of it.
void Button::updatePaintedRect()
{
    QRectF painted = buttonRect();
    setPaintedRect(painted, {&m_label->label()});
    // With a border 3 wide the frame is 4, so a 100 by 40 button gets a layer of 108 by 48, cut to
    // the bounding rectangle.
    const int frame = WidgetSurfaceDelegate::effectiveBorderWidth(*this) + 1;
    m_lookRect = boundingRect() & buttonRect().adjusted(-frame, -frame, frame, frame);
}

void Button::updateOpaqueArea()
{
    // Any state that is not an off one counts as the on face here, as it does in paint; the mixed
    // look's darkening does not make that face less opaque.
    const bool off = m_touchState == ButtonTouchState::OffReleased || m_touchState == ButtonTouchState::OffPressed;
    QPainterPath area = (off ? m_offBackground : m_onBackground)->opaqueArea();
    // The border's area replaces the face's only when both are non-empty: an opaque border around
    // a see-through face says nothing about the middle.
    if (!area.isEmpty() && !m_border->opaqueArea().isEmpty())
        area = m_border->opaqueArea();
    setOpaqueArea(area);
}

std::vector<QRectF> Button::drawnBesideOpaqueArea() const
{
    std::vector<QRectF> beside;
    if (m_label->label().isVisible())
        beside.push_back(m_label->label().rect());
    if (const QRectF icon = shownStatusIcon(); !icon.isEmpty())
        beside.push_back(icon);
    return beside;
}

void Button::repaintLanded(const QRectF& target)
{
    // Until a paint has looked up a layer there is none to ask, so the whole target is repainted;
    // otherwise only its overlap with what the layer showed.
    const QRectF shown = m_look ? m_look->shownRect() : QRectF();
    update(shown.isNull() ? target : target & shown);
}

void Button::geometryChanged(bool sizeChanged)
{
    if (sizeChanged)
        updatePainters();
}

bool Button::hasStatefulIndicator() const
{
    const std::string type = textValue(WIDGET_GENERAL_TYPE);
    if (type == onOffType)
        return currentControllerType() != touchPanel;
    if (Common::isDirectSetOrRecallButton(type))
        return textValue(WIDGET_CONTROL_INDICATORMODE) == statefulMode;
    return false;
}

bool Button::isNonTouchParameterWidget() const
{
    return Common::isNonTouchParameterWidget(textValue(WIDGET_GENERAL_TYPE));
}

void Button::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // Each look (frame, body and text of a touch state) changes only with the
    // properties: drawn once per state, then copied.
    // The look is the frame, the body and the inner text (cut to the body):
    // its layer covers the frame, never the caption or the status icon.
    if (!m_look)
        m_look = &m_looks[m_touchState];
    m_look->paint(painter, m_lookRect, [this](QPainter& look) {
        // The border goes first, the body over it and the text last, so that each covers the
        // earlier ones where they overlap.
        m_border->paint(&look);
        if (m_touchState == ButtonTouchState::OnReleased || m_touchState == ButtonTouchState::OnPressed) {
            m_onBackground->paint(&look);
            m_onText->paint(&look);
        } else if (m_touchState == ButtonTouchState::OffReleased || m_touchState == ButtonTouchState::OffPressed) {
            m_offBackground->paint(&look);
            m_offText->paint(&look);
        } else {
            m_onBackground->paint(&look);
            paintIndeterminate(&look);
        }
    });
    paintStatusIndicator(painter);
    m_label->paint(painter);
}

const QPixmap& Button::lookPixmap() const
{
    // The empty result is returned by reference too, so it needs an object that outlives the call.
    static const QPixmap none;
    const auto look = m_looks.find(m_touchState);
    return look == m_looks.end() ? none : look->second.pixmap();
}

// The mixed look: the on background darkened inside the outline, no text.
void Button::paintIndeterminate(QPainter* painter) const
{
    painter->save();
    painter->setPen(Qt::NoPen);
    // Black at alpha 80 of 255 keeps about 69 percent of each colour: a channel of 200 comes out
    // near 137.
    painter->setBrush(QColor(0, 0, 0, 80));
    painter->setClipPath(shapePath(false));
    painter->drawRect(buttonRect());
    painter->restore();
}

QPainterPath Button::shapePath(bool inset) const
{
    return Common::shapePath(textValue(WIDGET_APPEARANCE_SHAPE), buttonRect(),
                             intValue(WIDGET_APPEARANCE_CORNERRADIUS), inset,
                             Common::toQString(textValue(WIDGET_APPEARANCE_SHAPEPOINTS)));
}

void Button::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        // An ignored press lets the scene offer it to the items underneath, and this item does not
        // become the mouse grabber.
        event->ignore();
        return;
    }
    // Only the left button alone presses; the event stays accepted either
    // way, so the moves and the release still arrive.
    if (event->buttons() != Qt::LeftButton || !m_control)
        return;
    // The control is told only that a press happened: it gets the origin, not the point hit.
    m_control->handlePress(QPointF(0, 0));
    if (graphicsEffect())
        graphicsEffect()->setEnabled(false);
}

void Button::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    if (m_control) {
        // The control is given scene coordinates cut to whole pixels (12.9 becomes 12), while the
        // shadow test below uses the item's own coordinates.
        const QPointF scene = event->scenePos();
        m_control->handleMove(QPointF(int(scene.x()), int(scene.y())));
    }
    // The shadow is away while the button is held down under the pointer.
    if (graphicsEffect())
        graphicsEffect()->setEnabled(!buttonRect().contains(event->pos()));
}

void Button::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_operating) {
        event->ignore();
        return;
    }
    // Unlike a move, a release passes the scene position uncut. The shadow then returns wherever
    // the pointer was let go.
    if (m_control)
        m_control->handleRelease(event->scenePos());
    if (graphicsEffect())
        graphicsEffect()->setEnabled(true);
}


/*
 * Passes a button's pointer events to one of two touch handlers, latched or unlatched, chosen at
 * construction. The handler gets the control as its delegate, together with the widget. Whether
 * the widget has a parameter assigned is also read at construction; it decides the first device
 * status and whether bindParameters does anything.
 */
#include "View/Widgets/ButtonControlBase.h"

#include "View/Utility/Link/ValueTableLink.h"
#include "View/Widgets/ButtonTouchHandlerLatched.h"
#include "View/Widgets/ButtonTouchHandlerUnlatched.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"

namespace {

std::unique_ptr<IButtonTouchHandler> makeTouchHandler(ButtonControlBase::TouchKind kind,
                                                      IButtonTouchHandlerDelegate* delegate, IWidget* widget)
{
    if (kind == ButtonControlBase::TouchKind::Unlatched)
        return std::make_unique<ButtonTouchHandlerUnlatched>(delegate, widget);
    return std::make_unique<ButtonTouchHandlerLatched>(delegate, widget);
}

} // namespace

ButtonControlBase::ButtonControlBase(IWidget* widget, StatusIndicator* statusIndicator, bool viewStepMode,
                                     TouchKind touchKind)
    : WidgetControlBase(widget, statusIndicator, viewStepMode)
    , m_assigned(widget && isParameterAssigned(*widget))
    , m_touchHandler(makeTouchHandler(touchKind, this, widget))
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
}

ButtonControlBase::~ButtonControlBase() = default;

void ButtonControlBase::handlePress(const QPointF&)
{
    m_touchHandler->press();
}

void ButtonControlBase::handleMove(const QPointF& point)
{
    m_touchHandler->move(QPoint(int(point.x()), int(point.y())));
}

void ButtonControlBase::handleRelease(const QPointF&)
{
    m_touchHandler->release();
}

void ButtonControlBase::bindParameters()
{
    if (!m_assigned)
        return;
    // The base binds first, so that parametersBound runs with that step done.
    WidgetControlBase::bindParameters();
    parametersBound();
}

// Gives one entry per parameter, in the holder's order; without a holder the list is empty.
std::vector<std::optional<int>> ButtonControlBase::valueIndexes(DictionaryType::Key key) const
{
    std::vector<std::optional<int>> indexes;
    const ControlParameterHolder* holder = parameters();
    if (!holder)
        return indexes;
    const DictionaryType properties = widget()->getProperties();
    const ValueTableLink& link = ValueTableLink::current();
    for (int i = 0; i < holder->count(); ++i) {
        const std::string text = anyCastStringOrEmpty(properties.get(key, static_cast<unsigned>(i)));
        const int index = link.parameterValueIndex(holder->modelName(i), holder->parameterId(i), text);
        // A negative index becomes an empty entry rather than being left out, so that entry i
        // still belongs to parameter i: indexes 2, -1 and 0 become 2, none and 0.
        indexes.push_back(index < 0 ? std::nullopt : std::optional<int>(index));
    }
    return indexes;
}

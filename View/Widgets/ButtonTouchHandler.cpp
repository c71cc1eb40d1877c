/*
 * Tracks whether a held press is over the button and passes the look chosen by the derived
 * handlers to the widget.
 */
#include "View/Widgets/ButtonTouchHandler.h"

#include "Model/PropertyKeys.h"
#include "View/Widgets/IWidget.h"

ButtonTouchHandler::ButtonTouchHandler(IButtonTouchHandlerDelegate* delegate, IWidget* widget)
    : m_delegate(delegate)
    , m_widget(widget)
{
}

bool ButtonTouchHandler::followPointer(const QPoint& scenePoint)
{
    // Only a crossing of the edge returns true, so callers redraw on a change and not on every
    // move.
    if (!m_held || containsPoint(scenePoint) == m_pointerInside)
        return false;
    m_pointerInside = !m_pointerInside;
    return true;
}

bool ButtonTouchHandler::containsPoint(const QPoint& scenePoint) const
{
    const auto intOf = [this](DictionaryType::Key key) { return anyCastIntOrZero(m_widget->value(key)); };
    const QRect rect(intOf(WIDGET_APPEARANCE_POSITIONX), intOf(WIDGET_APPEARANCE_POSITIONY),
                     intOf(WIDGET_APPEARANCE_SIZEWIDTH), intOf(WIDGET_APPEARANCE_SIZEHEIGHT));
    // With x 10 and width 5, a point at 15 still hits, where QRect::contains would stop at 14.
    return rect.x() <= scenePoint.x() && scenePoint.x() <= rect.x() + rect.width() && rect.y() <= scenePoint.y() &&
           scenePoint.y() <= rect.y() + rect.height();
}

void ButtonTouchHandler::writeTouchState(const std::string& state)
{
    m_widget->propertyChanged(WIDGET_BUTTONSTATE, 0, state);
}

/*
 * Runs a button that acts on release: press and move change only the look, and release asks the
 * optional question before telling the delegate. The look is worked out afresh from the delegate's
 * state each time, so release writes it after pressed() has run.
 */
#include "View/Widgets/ButtonTouchHandlerLatched.h"

#include "Model/PropertyKeys.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Geometry/WidgetHelpers.h"
#include "View/Widgets/IButtonTouchHandlerDelegate.h"
#include "View/Widgets/IWidget.h"

#include <QGraphicsView>

ButtonTouchHandlerLatched::ButtonTouchHandlerLatched(IButtonTouchHandlerDelegate* delegate, IWidget* widget)
    : ButtonTouchHandler(delegate, widget)
{
    const DictionaryType properties = widget->getProperties();
    m_confirmationEnabled = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_CONFIRMATIONENABLE));
    m_confirmationText = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_CONFIRMATIONTEXT));
}

ButtonTouchHandlerLatched::~ButtonTouchHandlerLatched()
{
    *m_alive = false;
}

void ButtonTouchHandlerLatched::press()
{
    m_held = true;
    m_pointerInside = true;
    showState();
}

void ButtonTouchHandlerLatched::move(const QPoint& scenePoint)
{
    if (followPointer(scenePoint))
        showState();
}

void ButtonTouchHandlerLatched::release()
{
    if (heldInside()) {
        // This copy keeps the flag readable if the handler is destroyed during the question; the
        // return below then comes before any member is touched.
        const std::shared_ptr<bool> alive = m_alive;
        const bool yes = confirmed();
        if (!*alive)
            return;
        if (yes)
            m_delegate->pressed();
    }
    // Cleared only now, so a refresh() during the question still shows the pressed look.
    m_held = false;
    showState();
}

bool ButtonTouchHandlerLatched::confirmed()
{
    if (!m_confirmationEnabled)
        return true;
    // Looked up again once the view is destroyed, as the QPointer then reads null.
    if (!m_view)
        m_view = Common::firstViewOf(m_widget->graphicsItem());
    return CustomMessageBox::confirm(m_view, Common::toQString(m_confirmationText)) == CustomMessageBox::Yes;
}

void ButtonTouchHandlerLatched::showState()
{
    const ButtonState state = m_delegate->state();
    const bool pressed = heldInside();
    // For a mixed state both state and !state test false, which leads to the last branch.
    if (state)
        writeTouchState(pressed ? ButtonTouchState::OnPressed : ButtonTouchState::OnReleased);
    else if (!state)
        writeTouchState(pressed ? ButtonTouchState::OffPressed : ButtonTouchState::OffReleased);
    else
        writeTouchState(pressed ? ButtonTouchState::IndeterminatePressed : ButtonTouchState::IndeterminateReleased);
}

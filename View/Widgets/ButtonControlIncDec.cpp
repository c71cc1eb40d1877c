/*
 * Steps one parameter along its value list, either once per touch or repeatedly while held.
 * parametersBound() reads the step and the bounds, viewStepValueChanged() keeps the reported
 * position, and oneStep() computes the next target from both. With repeat on, the press starts a
 * timer; the release removes it and decides whether a single step is still due. Each step starts
 * from the last reported position, since sending does not change it.
 */
#include "View/Widgets/ButtonControlIncDec.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"

#include <QTimer>

#include <algorithm>

ButtonControlIncDec::ButtonControlIncDec(IWidget* widget, StatusIndicator* statusIndicator)
    : ButtonControlBase(widget, statusIndicator, true, TouchKind::Unlatched)
{
}

ButtonControlIncDec::~ButtonControlIncDec() = default;

void ButtonControlIncDec::parametersBound()
{
    const ControlParameterHolder* holder = parameters();
    const DictionaryType properties = widget()->getProperties();
    m_step = anyCastIntOrZero(properties.get(WIDGET_CONTROL_INCDECSTEP));
    m_repeat = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_REPEAT));
    m_rotation = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_ROTATION));
    const ValueTableLink& link = ValueTableLink::current();
    const std::string model = holder->modelName(0);
    const std::string id = holder->parameterId(0);
    const int count = static_cast<int>(link.physicalValues(model, id).size());
    m_hasList = count > 0;
    if (!m_hasList)
        return;
    const auto indexOr = [&](DictionaryType::Key key, int fallback) {
        const int index = link.parameterValueIndex(model, id, anyCastStringOrEmpty(properties.get(key)));
        return index < 0 || index >= count ? fallback : index;
    };
    const int lower = indexOr(WIDGET_CONTROL_LOWERBOUNDVALUE, 0);
    const int upper = indexOr(WIDGET_CONTROL_UPPERBOUNDVALUE, count - 1);
    // std::clamp in oneStep() needs lower <= upper, so bounds entered the wrong way round, say 7
    // and 2, are swapped to 2 and 7.
    m_lowerIndex = std::min(lower, upper);
    m_upperIndex = std::max(lower, upper);
}

void ButtonControlIncDec::handlePress(const QPointF& point)
{
    ButtonControlBase::handlePress(point);
    m_pressForwarded = true;
    if (m_repeat && isAssigned() && !m_repeatTimer) {
        m_repeatTimer = new QTimer(this);
        m_repeatTimer->setInterval(firstRepeatMs);
        connect(m_repeatTimer, &QTimer::timeout, this, &ButtonControlIncDec::repeatIncDec);
        m_repeatTimer->start();
    }
}

void ButtonControlIncDec::handleRelease(const QPointF& point)
{
    // Read before the base class handles the release, which passes it to the touch handler and may
    // end the hold being asked about.
    const bool completed = m_pressForwarded && touchHandler().isHeldInside();
    m_pressForwarded = false;
    ButtonControlBase::handleRelease(point);
    if (m_repeatTimer) {
        // A touch shorter than the first repeat steps once, at its release.
        const bool neverFired = m_repeatTimer->interval() == firstRepeatMs;
        stopRepeat();
        if (neverFired && completed)
            oneStep();
    } else if (completed) {
        oneStep();
    }
}

void ButtonControlIncDec::repeatIncDec()
{
    // The changed interval also marks that the repeat has fired; handleRelease() compares it with
    // firstRepeatMs, so the two constants must differ.
    if (m_repeatTimer)
        m_repeatTimer->setInterval(nextRepeatMs);
    oneStep();
}

void ButtonControlIncDec::stopRepeat()
{
    m_repeatTimer->stop();
    delete m_repeatTimer;
    m_repeatTimer = nullptr;
}

void ButtonControlIncDec::oneStep()
{
    ControlParameterHolder* holder = parameters();
    if (!holder || !m_hasList)
        return;
    const int current = m_currentValue;
    int target = current + m_step;
    if (m_rotation && current == m_lowerIndex && m_step < 0)
        target = m_upperIndex;
    else if (m_rotation && current == m_upperIndex && m_step > 0)
        target = m_lowerIndex;
    // An overshoot stops at the bound first and wraps only on the next step: with bounds 0 to 9,
    // step 3 and rotation, 8 goes to 9, then 9 goes to 0.
    target = std::clamp(target, m_lowerIndex, m_upperIndex);
    if (target != current)
        holder->setValue(target, 0);
}

void ButtonControlIncDec::viewStepValueChanged(ControlParameter*, int index, int value)
{
    // Steps go to parameter 0, so only its position is stepped from.
    if (index == 0)
        m_currentValue = value;
    touchHandler().refresh();
}

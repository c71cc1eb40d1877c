/*
 * Prepares a play command as two strings when the control is built and sends them unchanged at
 * each accepted touch. Both texts come from the widget's properties, so later property changes do
 * not reach a control that already exists. They stay empty for an unassigned widget, and an empty
 * one keeps the touch from sending.
 */
#include "View/Widgets/ButtonControlDirectPlay.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"

#include <QString>

ButtonControlDirectPlay::ButtonControlDirectPlay(IWidget* widget, StatusIndicator* statusIndicator)
    : ButtonControlBase(widget, statusIndicator, true, TouchKind::Latched)
{
    if (!isAssigned())
        return;
    const DictionaryType properties = widget->getProperties();
    const auto text = [&properties](DictionaryType::Key key) { return anyCastStringOrEmpty(properties.get(key)); };
    const ValueTableLink& link = ValueTableLink::current();
    m_behaviorCommand = link.directPlayBehaviorCommand(text(WIDGET_CONTROL_PLAYBEHAVIOR));
    m_playSpecification = link.directPlayTarget(text(WIDGET_CONTROL_PLAYTARGET), text(WIDGET_CONTROL_PLAYMODE),
                                                text(WIDGET_CONTROL_PLAYTARGETNAME),
                                                anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_PLAYBACKFROMTOP)),
                                                intervalText(properties));
}

std::string ButtonControlDirectPlay::intervalText(const DictionaryType& properties)
{
    if (!properties.contains(WIDGET_CONTROL_PLAYINTERVALSEC))
        return {};
    const boost::any& value = properties.get(WIDGET_CONTROL_PLAYINTERVALSEC);
    // The pointer form of any_cast gives null for a value that is not a double instead of
    // throwing, and such a value becomes "0.0"; 0.25 s gives "2.5".
    const double* seconds = boost::any_cast<double>(&value);
    return QString::number((seconds ? *seconds : 0.0) * 10.0, 'f', 1).toStdString();
}

void ButtonControlDirectPlay::pressed()
{
    ControlParameterHolder* holder = parameters();
    if (holder && !m_behaviorCommand.empty() && !m_playSpecification.empty())
        holder->directPlay(m_behaviorCommand, m_playSpecification, 0);
}

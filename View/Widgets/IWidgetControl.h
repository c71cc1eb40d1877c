#pragma once

#include <QPointF>

#include <cstdint>
#include <memory>
#include <utility>

// The behaviour object of a page widget: it turns touches into values for
// the device and device values into the widget's state. GUI thread.
//
// A control binds its parameters only once it is completely built and
// unbinds them before any part of it is destroyed: the owner reaches both
// through WidgetControlPtr (makeWidgetControl binds, the pointer's deleter
// unbinds), so the controller never calls into a control that is half built
// or half destroyed.
class IWidgetControl
{
public:
    // "No value yet" or "nothing done".
    static constexpr int noValue = INT32_MIN;

    virtual ~IWidgetControl() = default;

    virtual int lastValue() const { return noValue; }
    virtual void valueHook(int /*value*/) {}
    virtual void handlePress(const QPointF& point) = 0;
    virtual void handleMove(const QPointF& point) = 0;
    virtual void handleRelease(const QPointF& point) = 0;
    virtual void setValue(int value) = 0;

    // Registers the control's parameters with the controller; then unbinds
    // them. Controls without parameters keep the empty defaults.
    virtual void bindParameters() {}
    virtual void unbindParameters() {}
};

// Unbinds the control's parameters, then deletes it.
struct WidgetControlDeleter
{
    void operator()(IWidgetControl* control) const
    {
        if (!control)
            return;
        control->unbindParameters();
        delete control;
    }
};

using WidgetControlPtr = std::unique_ptr<IWidgetControl, WidgetControlDeleter>;

// Builds a control and binds its parameters once it is complete.
template <class Control, class... Args>
WidgetControlPtr makeWidgetControl(Args&&... args)
{
    WidgetControlPtr control(new Control(std::forward<Args>(args)...));
    control->bindParameters();
    return control;
}

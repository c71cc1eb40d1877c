#pragma once

#include "View/Widgets/ButtonControlBase.h"

#include <QObject>

class QTimer;

// The increment/decrement button's control: a touch moves the first bound
// parameter WIDGET_CONTROL_INCDECSTEP positions along its value list,
// between the lower and upper bound (WIDGET_CONTROL_LOWERBOUNDVALUE,
// ..._UPPERBOUNDVALUE), wrapping at the bounds with WIDGET_CONTROL_ROTATION
// and repeating while held with WIDGET_CONTROL_REPEAT (first step after
// 500 ms, then every 200 ms). Without repeat a touch steps once, at a
// release inside the button.
//
// Only list positions the parameter has are sent: a bound that is empty or
// not in the list stands for that end of the list, the bounds are put in
// order, and a parameter without a value list gets nothing. Only parameter
// 0's reports move the value stepped from; a touch that left the button, or
// whose press never reached the control, does not step. GUI thread, apart
// from the device-state calls.
class ButtonControlIncDec : public QObject, public ButtonControlBase
{
    Q_OBJECT

public:
    static constexpr int firstRepeatMs = 500;
    static constexpr int nextRepeatMs = 200;

    ButtonControlIncDec(IWidget* widget, StatusIndicator* statusIndicator);
    ~ButtonControlIncDec() override;

    void handlePress(const QPointF& point) override;
    void handleRelease(const QPointF& point) override;
    void viewStepValueChanged(ControlParameter* parameter, int index, int value) override;

public Q_SLOTS:
    void repeatIncDec();

protected:
    void parametersBound() override;

private:
    void oneStep();
    void stopRepeat();

    int m_step = 0;
    bool m_repeat = false;
    bool m_rotation = false;
    bool m_hasList = false;
    int m_lowerIndex = 0;
    int m_upperIndex = 0;
    int m_currentValue = 0;
    bool m_pressForwarded = false;
    QTimer* m_repeatTimer = nullptr;
};

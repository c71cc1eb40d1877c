#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/IButtonTouchHandler.h"
#include "View/Widgets/IButtonTouchHandlerDelegate.h"
#include "View/Widgets/WidgetControlBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What every button control shares: its touch handler (press, move and
// release go to it), the status icon at construction (offline until the
// parameters report, or not assigned), and parameter bindings only for a
// widget with a complete assignment. The value calls do nothing unless a
// control overrides them. GUI thread, apart from the device-state calls
// (WidgetControlBase).
class ButtonControlBase : public WidgetControlBase, public IButtonTouchHandlerDelegate
{
public:
    enum class TouchKind { Latched, Unlatched };

    ButtonControlBase(IWidget* widget, StatusIndicator* statusIndicator, bool viewStepMode, TouchKind touchKind);
    ~ButtonControlBase() override;

    void handlePress(const QPointF& point) override;
    void handleMove(const QPointF& point) override;
    void handleRelease(const QPointF& point) override;
    void setValue(int) override {}
    // Binds the parameters of an assigned widget, then parametersBound().
    void bindParameters() final;

    ButtonState state() const override { return false; }
    void pressed() override {}
    void released() override {}

    void dictionaryValueChanged(ControlParameter*, int, const DictionaryType&) override {}
    void viewStepValueChanged(ControlParameter*, int, int) override {}
    void rawValueChanged(ControlParameter*, int, int, const std::string&) override {}

protected:
    // The bindings exist: read what depends on the parameters' specification.
    virtual void parametersBound() {}

    bool isAssigned() const { return m_assigned; }
    IButtonTouchHandler& touchHandler() { return *m_touchHandler; }
    // The list position of each bound parameter's text under `key` (slot i
    // for parameter i); none for a text the parameter's value list lacks.
    std::vector<std::optional<int>> valueIndexes(DictionaryType::Key key) const;

private:
    const bool m_assigned;
    std::unique_ptr<IButtonTouchHandler> m_touchHandler;
};

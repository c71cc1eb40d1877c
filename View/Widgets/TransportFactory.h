#pragma once

#include "View/Widgets/PlayerPanelFactory.h"

// The factory of the transport panel
// ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT", widget type 15). One
// object for the run (instance()). GUI thread.
class TransportFactory : public PlayerPanelFactory
{
public:
    static TransportFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;
    // Null for a widget that is not a transport panel.
    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;

private:
    TransportFactory() = default;
};

#pragma once

#include "View/Widgets/PlayerPanelFactory.h"

// The factory of the play-information panel
// ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", widget type 14). One
// object for the run (instance()). GUI thread.
class PlayInfoFactory : public PlayerPanelFactory
{
public:
    static PlayInfoFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;
    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;

protected:
    // The given font passes the font normalisation.
    void completeOwnKeys(DictionaryType& properties) override;

private:
    PlayInfoFactory() = default;
};

#pragma once

#include "View/Widgets/ButtonFactory.h"

// The factory of the page-control button ("ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON", widget type 2).
class ButtonFactoryPageControl : public ButtonFactory
{
public:
    static ButtonFactoryPageControl& instance();

    // A touch panel takes over only the page-jump action.
    DictionaryType completeProperties(const DictionaryType& given) override;
    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;

protected:
    void addOwnDefaults(DictionaryType& properties) const override;
    void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) override;
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;
    bool isOwnKeyUnsupported(Key key) const override;
    void addControlItems(PropertyTreeLayout& tree, int controllerType,
                         const DictionaryType& properties) const override;

private:
    ButtonFactoryPageControl();
};

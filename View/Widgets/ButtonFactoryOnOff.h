/*
 * Declares a singleton factory whose overrides supply ButtonFactory with the on/off kind's
 * defaults, record conversion and tree, the tree depending on both controller type and switching
 * mode.
 */
#pragma once

#include "View/Widgets/ButtonFactory.h"

// The factory of the on/off button ("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", widget type 0).
class ButtonFactoryOnOff : public ButtonFactory
{
public:
    static ButtonFactoryOnOff& instance();

    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;
    PropertyModelModes propertyModelModes(int controllerType) const override;

protected:
    void addOwnDefaults(DictionaryType& properties) const override;
    void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) override;
    // Hands ownership of a newly made record to the caller, built from the dictionary alone.
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;
    bool isOwnKeyUnsupported(Key key) const override;
    void addControlItems(PropertyTreeLayout& tree, int controllerType,
                         const DictionaryType& properties) const override;

private:
    ButtonFactoryOnOff();
};

/*
 * Declares a singleton factory that overrides the public property checks of ButtonFactory as well
 * as the protected conversion hooks, because this button makes no distinction by controller type.
 */
#pragma once

#include "View/Widgets/ButtonFactory.h"

// The factory of the direct-set button ("ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON", widget type 1).
class ButtonFactoryDirectSet : public ButtonFactory
{
public:
    static ButtonFactoryDirectSet& instance();

    // The same dictionary and tree for every controller type.
    DictionaryType completeProperties(const DictionaryType& given) override;
    // Answers false whatever the key, as isOwnKeyUnsupported does; ruling out a key later means
    // looking at both.
    bool isKeyUnsupported(int controllerType, Key key) const override;
    bool isKeyHidden(int controllerType, Key key) const override;
    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;
    PropertyModelModes propertyModelModes(int controllerType) const override;

protected:
    void addOwnDefaults(DictionaryType& properties) const override;
    void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) override;
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;
    bool isOwnKeyUnsupported(Key key) const override;
    void addControlItems(PropertyTreeLayout& tree, int controllerType,
                         const DictionaryType& properties) const override;
    // Works from the indicator mode in the dictionary, so the result changes when that property is
    // edited.
    int treeLooks(const DictionaryType& properties) const override;

private:
    ButtonFactoryDirectSet();
};

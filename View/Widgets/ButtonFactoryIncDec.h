#pragma once

#include "View/Widgets/ButtonFactory.h"

// The factory of the increment/decrement button
// ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_INCDECBUTTON", widget type 11). A
// record whose step text is not a whole number reads as step 1 (logged), so
// the page still builds.
class ButtonFactoryIncDec : public ButtonFactory
{
public:
    static ButtonFactoryIncDec& instance();

    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;
    PropertyModelModes propertyModelModes(int controllerType) const override;

protected:
    void addOwnDefaults(DictionaryType& properties) const override;
    void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) override;
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;
    bool isOwnKeyUnsupported(Key key) const override;
    void addControlItems(PropertyTreeLayout& tree, int controllerType,
                         const DictionaryType& properties) const override;

private:
    ButtonFactoryIncDec();
};

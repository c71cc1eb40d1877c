/*
 * Declares a singleton factory that gives ButtonFactory the recall kind's defaults, record
 * conversion and tree, with the indicator mode deciding the number treeLooks returns.
 */
#pragma once

#include "View/Widgets/ButtonFactory.h"

// The factory of the recall button ("ID_RESSTR_WIDGETTYPE_RECALLBUTTON", widget type 3).
class ButtonFactoryRecall : public ButtonFactory
{
public:
    static ButtonFactoryRecall& instance();

    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;
    PropertyModelModes propertyModelModes(int controllerType) const override;

protected:
    void addOwnDefaults(DictionaryType& properties) const override;
    void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) override;
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;
    // True for the two confirmation keys alone; the key is the only input, so the answer does not
    // vary by controller type.
    bool isOwnKeyUnsupported(Key key) const override;
    void addControlItems(PropertyTreeLayout& tree, int controllerType,
                         const DictionaryType& properties) const override;
    int treeLooks(const DictionaryType& properties) const override;

private:
    ButtonFactoryRecall();
};

/*
 * Declares a singleton factory that plugs this kind's own defaults, record conversion, unsupported
 * keys and control-group items into ButtonFactory through protected overrides; callers reach it by
 * instance() and get the widget's control from createControl.
 */
#pragma once

#include "View/Widgets/ButtonFactory.h"

// The factory of the direct-play button
// ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON", widget type 10).
class ButtonFactoryDirectPlay : public ButtonFactory
{
public:
    static ButtonFactoryDirectPlay& instance();

    WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) override;

protected:
    void addOwnDefaults(DictionaryType& properties) const override;
    void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) override;
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;
    bool isOwnKeyUnsupported(Key key) const override;
    void addControlItems(PropertyTreeLayout& tree, int controllerType,
                         const DictionaryType& properties) const override;

private:
    // Private, so code outside the class must go through instance().
    ButtonFactoryDirectPlay();
};

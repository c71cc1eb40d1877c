#pragma once

#include "View/Widgets/ButtonFactory.h"

// What the list-button factories share (contact list, recent calls,
// dialer, track list and its two sister kinds): one look, the parameter
// keys, the confirmation keys at their defaults only (a list button never
// asks for confirmation, and neither conversion carries it), a control
// group of model and device only, and the kind's one template name.
class ButtonFactoryList : public ButtonFactory
{
public:
    const TextList& templateNames() override { return m_templateNames; }

protected:
    ButtonFactoryList(std::string typeId, int widgetType, std::string templateName);

    void addOwnDefaults(DictionaryType& properties) const override;
    void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) override;
    void addControlItems(PropertyTreeLayout& tree, int controllerType,
                         const DictionaryType& properties) const override;

private:
    const TextList m_templateNames;
};

#pragma once

#include "View/Widgets/IWidgetFactory.h"

#include <memory>
#include <string>

class BaseButtonWidgetInfo;

// What the six plain button factories share (on/off, direct set, page
// control, recall, increment/decrement, direct play): the common button
// dictionary, the conversion of the shared button design (shape, border,
// looks, text, label, parameters), the button item, the touch-panel rules
// and the property tree's general, appearance, text and label groups. A
// concrete factory adds its kind's own keys, design record and control.
// One object per kind for the run. GUI thread.
class ButtonFactory : public IWidgetFactory
{
public:
    DictionaryType defaultProperties(int controllerType) override;
    // The touch-panel defaults overlaid with slot 0 of the given keys they
    // share, unless the key is unsupported there; the font is normalised.
    DictionaryType completeProperties(const DictionaryType& given) override;
    bool isKeyUnsupported(int controllerType, Key key) const override;
    bool isKeyHidden(int controllerType, Key key) const override;
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override;
    const TextList& borderStyles() override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    std::string widgetTypeName(const DictionaryType& properties) override;
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;

protected:
    enum class Looks { One, Two };

    ButtonFactory(std::string typeId, int widgetType, Looks looks, bool hasParameters);

    // The kind's own keys at their defaults.
    virtual void addOwnDefaults(DictionaryType& properties) const = 0;
    // The kind's own keys from its design record, parameters included
    // (readParameters unless the kind reads them itself).
    virtual void readOwnDesign(DictionaryType& properties, const WidgetInfo& widget) = 0;
    // A new design record of the kind with its own fields from the keys.
    virtual std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const = 0;
    // On a touch panel, beyond the general and label keys.
    virtual bool isOwnKeyUnsupported(Key) const { return false; }
    // The items of the control group of the property tree.
    virtual void addControlItems(PropertyTreeLayout& tree, int controllerType,
                                 const DictionaryType& properties) const = 0;
    // Whether the two looks are shown in the tree (default: the kind's looks;
    // -1 none).
    virtual int treeLooks(const DictionaryType& properties) const;

    static void readParameters(DictionaryType& properties, const WidgetInfo& widget);
    // The control group's parameter items: model, device identifier,
    // parameter address and the parameter key range.
    static void addParameterBlock(PropertyTreeLayout& tree);

    const std::string m_typeId;

private:
    void addLookItems(PropertyTreeLayout& tree, int controllerType, int looks) const;

    const int m_widgetType;
    const Looks m_looks;
    const bool m_hasParameters;
};

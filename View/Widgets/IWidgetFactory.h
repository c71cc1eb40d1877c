#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/PropertyModelCache.h"
#include "View/Widgets/PropertyTreeLayout.h"

#include <memory>
#include <string>
#include <vector>

class IWidget;
class ModelProperties;
class StatusIndicator;
class WidgetInfo;

// Everything the system knows of one widget kind: its default properties,
// the widget and its control, the conversion between the project model's
// widget record and a property dictionary, and the key lists of the property
// editor and the master styles. One object per kind, held by the factory
// registry for the run; a factory keeps no widget state, only the lists it
// builds on first request. The controller type is that of the controller
// being shown (2 = touch panel). GUI thread.
//
// The property editor's models (createPropertyModels) come with the base:
// a kind that does nothing gets one pair of models per controller kind
// (touch panel, other), built on first use from its createPropertyTree with
// an empty dictionary and kept for the run. A kind whose tree depends on a
// mode (a switching or indicator mode) overrides propertyModelModes to name
// the mode key and its modes, whether its pairs depend on the controller
// kind, whether the several-widget model is rebuilt for each selection, and
// the flag of a second pair for widgets of more than one parameter.
class IWidgetFactory
{
public:
    using Key = DictionaryType::Key;
    using KeyList = std::vector<Key>;
    using TextList = std::vector<std::string>;

    virtual ~IWidgetFactory() = default;

    // The kind's default dictionary, its WIDGET_GENERAL_TYPE included.
    virtual DictionaryType defaultProperties(int controllerType) = 0;
    // A complete dictionary for the given one.
    virtual DictionaryType completeProperties(const DictionaryType& given) = 0;
    // The key keeps its default for the controller type.
    virtual bool isKeyUnsupported(int controllerType, Key key) const = 0;
    // The key is left out of the style key list for the controller type.
    virtual bool isKeyHidden(int controllerType, Key key) const = 0;
    virtual PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) = 0;
    // `operate`: built for a running page (the widget then applies its
    // visibility and builds its control).
    virtual std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) = 0;
    // Empty when the kind has none.
    virtual const TextList& borderStyles() = 0;
    virtual const TextList& templateNames() = 0;
    virtual const KeyList& styleKeys() = 0;
    virtual std::string widgetTypeName(const DictionaryType& properties) = 0;
    virtual DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) = 0;
    virtual std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) = 0;
    // Null for a kind without a control.
    virtual WidgetControlPtr createControl(IWidget* widget, StatusIndicator* statusIndicator) = 0;
    virtual TextList extraList() const { return {}; }

    // The editor's model for the selection: the full model of the shared
    // mode for fewer than two widgets, else the several-widget model. Owned
    // by the factory; a rebuilt several-widget model replaces the last one.
    virtual ModelProperties* createPropertyModels(int controllerType, const DictionaryType& properties,
                                                  const PropertySelection& selection);
    virtual PropertyModelModes propertyModelModes(int controllerType) const;

private:
    PropertyModelCache m_propertyModels;
};

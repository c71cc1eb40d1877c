#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/IWidgetControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IWidget;
class IWidgetFactory;
class StatusIndicator;
class WidgetInfo;

// The registry of widget factories by widget-type id (the text a widget
// dictionary holds under WIDGET_GENERAL_TYPE), and the functions through
// which the rest of the system creates widgets and converts widget records,
// so that no other code names a concrete widget class. The registry is filled
// once, on first use, and lives for the run. GUI thread.

// The factory of a type name: an exact id, or a shorter or differently
// written name, which finds the first id in ascending order whose letters
// and digits contain the name's (Common::isSameWidgetTypeName). An empty name
// finds none.
IWidgetFactory* widgetFactory(const std::string& typeName);
// The factory of exactly this id, or none.
IWidgetFactory* exactWidgetFactory(const std::string& typeId);
// Every id that has a factory, in ascending order.
std::vector<std::string> registeredWidgetTypes();

// Slot 0 of WIDGET_GENERAL_TYPE; empty when absent.
std::string widgetTypeOf(const DictionaryType& properties);

// The widget of the dictionary's type; none for an empty or unknown type, so
// the page goes on without it.
std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate);
// The control for the widget's own type; none when the type has no factory
// or no control.
WidgetControlPtr createWidgetControl(IWidget* widget, StatusIndicator* statusIndicator);

// The factory's name for the dictionary's type; empty without a factory.
std::string widgetTypeName(const DictionaryType& properties);
// The dictionary of a project widget of the type; empty without a factory.
DictionaryType widgetInfoToProperties(const std::string& typeId, int controllerType, const WidgetInfo& widget);
// The project widget of a dictionary; null without a factory.
std::unique_ptr<WidgetInfo> propertiesToWidgetInfo(const DictionaryType& properties);

// Appends the keys of the type's style list that the controller currently
// shown does not hide.
void collectStyleKeys(const DictionaryType& properties, std::vector<DictionaryType::Key>& keys);

// For each assigned parameter slot of the widget, in slot order, appends its
// device id (int), address, parameter id and component label as the next
// value of the four per-parameter keys; `count` is the number appended.
void readParameterProperties(DictionaryType& properties, const WidgetInfo& widget, int& count);
// The same, calling `afterEach`(dictionary, value index, slot index) after
// each parameter.
void readParameterPropertiesWithCallback(DictionaryType& properties, const WidgetInfo& widget, int& count,
                                         const std::function<void(DictionaryType&, int, int)>& afterEach);

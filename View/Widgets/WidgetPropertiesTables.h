#pragma once

#include "Model/DictionaryType.h"

#include <map>
#include <string>
#include <tuple>

// The shared value tables of the widget kinds: one table per kind,
// controller type and page size, holding the kind's default dictionary.
// A widget dictionary rebuilt onto its kind's table keeps only the values
// that differ from the defaults, and every dictionary copied from it (the
// page's list, the widget's own properties, its control's copy) shares the
// rest. Built on first use and kept for the run. GUI thread.
class WidgetPropertiesTables
{
public:
    static WidgetPropertiesTables& instance();

    // `properties` rebuilt onto the table of its kind; unchanged for a type
    // without a factory.
    void share(const std::string& typeId, int controllerType, DictionaryType& properties);

private:
    // Type id, controller type, display size, aspect ratio.
    using TableKey = std::tuple<std::string, int, std::string, std::string>;

    std::map<TableKey, DictionaryType> m_tables;
};

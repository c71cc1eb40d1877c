#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/IWidgetControl.h"

#include <boost/any.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Everything on a page that carries a property dictionary: the page
// background and every widget. The defaults answer as an item without
// parameters. GUI thread.
class ItemWithProperties
{
public:
    using Key = DictionaryType::Key;
    using Caption = std::pair<std::string, std::string>;

    virtual ~ItemWithProperties() = default;

    virtual DictionaryType getProperties() const = 0;
    // Slot 0 of the key.
    virtual boost::any value(Key key) const = 0;
    // Applies one property value.
    virtual void propertyChanged(Key key, int index, const boost::any& value) = 0;
    virtual int valueCount(Key /*key*/) const { return 0; }
    virtual boost::any valueAt(Key /*key*/, int /*index*/) const { return {}; }
    virtual int parameterCount() const { return 0; }
    virtual int removeParameter(int /*index*/) { return IWidgetControl::noValue; }
    virtual std::string parameterDisplayName(int /*index*/) const { return {}; }
    virtual std::uint32_t deviceId(int /*index*/) const { return 0; }
    virtual std::string deviceModelName(int /*index*/) const { return {}; }
    virtual std::string parameterId(int /*index*/) const { return {}; }
    virtual std::vector<Caption> parameterCategories(int /*index*/) const { return {}; }
    virtual int beginEdit() { return IWidgetControl::noValue; }
    virtual int endEdit(bool /*keep*/) { return IWidgetControl::noValue; }
};

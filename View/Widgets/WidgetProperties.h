#pragma once

#include "Model/DictionaryType.h"
#include "Model/PropertyKeys.h"

#include <boost/any.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The property dictionary of one widget, read as the widget's parameters:
// value i of each per-parameter key (device id, address, parameter id,
// component label, the channel captions, the button value keys) belongs to
// parameter i, and the widget has as many parameters as WIDGET_CONTROL_PARAMETERID
// has values. Every read of a missing key or value gives the neutral value.
// The dictionary may share a table of values with other widgets of its kind;
// a write changes only this widget's values. GUI thread.
class WidgetProperties
{
public:
    using Key = DictionaryType::Key;
    using Caption = std::pair<std::string, std::string>;

    virtual ~WidgetProperties() = default;

    const DictionaryType& dictionary() const { return m_dictionary; }
    DictionaryType copyDictionary() const { return m_dictionary; }
    // Replaces the whole dictionary.
    void assign(const WidgetProperties& other) { m_dictionary = other.m_dictionary; }
    void assign(const DictionaryType& dictionary) { m_dictionary = dictionary; }
    // Shares the value table of `other` when it has one and this dictionary
    // does not use it yet; the content stays the same.
    void shareTableOf(const DictionaryType& other);

    bool hasKey(Key key) const { return m_dictionary.contains(key); }
    // False when the key is absent; otherwise a copy of the value (empty when
    // there is none at the index).
    bool getValue(Key key, int index, boost::any& value) const;
    int valueCount(Key key) const;
    // A copy of the stored value; for an absent key a pair of empty texts
    // (channel-caption keys) or int 0.
    boost::any value(Key key, int index) const;
    void setValue(Key key, int index, const boost::any& value);

    int parameterCount() const { return valueCount(WIDGET_CONTROL_PARAMETERID); }
    std::uint32_t deviceId(int index) const;
    std::string parameterId(int index) const;
    // Empty for device id 0.
    std::string deviceModelName(int index) const;
    // The (channel name, channel label) pairs of the parameter's channels.
    std::vector<Caption> parameterCategories(int index) const;
    // The parameter's name in the device specification; a snapshot group
    // shows its component label.
    std::string parameterDisplayName(int index) const;
    // Removes parameter i, or clears the only one; 0, or INT32_MIN without
    // parameters.
    int removeParameter(int index);
    // Applies an assignment for parameter i (see WidgetProperties.cpp); an
    // empty assignment changes nothing.
    void assignParameter(int index, const DictionaryType& assignment);
    // True unless a preview marker or a non-empty address is present.
    bool isUnassigned() const;

private:
    void eraseParameterIndex(int index);
    void clearOnlyParameter();

    DictionaryType m_dictionary;
};

#pragma once

#include "Model/JsonValue.h"

#include <boost/property_tree/ptree.hpp>

#include <string>

// Base of the records read from JSON replies. read() hands every member of a
// JSON object (or every element of an array, with an empty key) to
// readMember() in document order. Each node keeps the JSON type of its value
// beside its text, so that a record can tell a string from a number, a
// boolean or null.
class BaseJSON
{
public:
    using Tree = boost::property_tree::basic_ptree<std::string, JsonValue>;
    using Entry = Tree::value_type;

    BaseJSON() = default;
    BaseJSON(const BaseJSON&) = default;
    BaseJSON& operator=(const BaseJSON&) = default;

    virtual void readMember(const Entry& member);
    virtual ~BaseJSON() = default;

    void read(const Tree& node);

    // True only for the exact text "true".
    static bool isTrue(const std::string& text);
};

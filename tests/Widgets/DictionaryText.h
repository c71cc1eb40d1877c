/*
 * Flattens a dictionary into one string by writing each visited key with its values, formatted by
 * stored type and recursing into nested dictionaries, so that plain string equality compares
 * contents.
 */
#pragma once

#include "Model/DictionaryType.h"

#include <sstream>
#include <string>
#include <utility>

namespace WidgetTest {

// A dictionary written out value by value, so that two dictionaries compare
// by their contents (ints, texts, bools, doubles, pairs and nested ones).
inline std::string dictionaryText(const DictionaryType& dictionary)
{
    std::ostringstream out;
    // The value passed in is ignored because the inner loop fetches index 0 with the rest. Keys
    // keep their visiting order, so that order counts in a comparison.
    dictionary.forEachFirstValue([&](DictionaryType::Key key, const boost::any&) {
        out << key << ":";
        for (unsigned i = 0; i < dictionary.valueCount(key); ++i) {
            const boost::any& v = dictionary.get(key, i);
            // boost::any matches exact types only: int 1 gives 1, bool true gives true, and text 1
            // gets quotes. An unlisted type adds its type name, not its value.
            if (v.empty())
                out << "_";
            else if (v.type() == typeid(int))
                out << boost::any_cast<int>(v);
            else if (v.type() == typeid(bool))
                out << (boost::any_cast<bool>(v) ? "true" : "false");
            else if (v.type() == typeid(double))
                out << boost::any_cast<double>(v);
            else if (v.type() == typeid(std::string))
                out << '"' << boost::any_cast<std::string>(v) << '"';
            else if (v.type() == typeid(std::pair<std::string, int>))
                out << boost::any_cast<std::pair<std::string, int>>(v).first << "/"
                    << boost::any_cast<std::pair<std::string, int>>(v).second;
            else if (v.type() == typeid(std::pair<std::string, std::string>))
                out << boost::any_cast<std::pair<std::string, std::string>>(v).first << "/"
                    << boost::any_cast<std::pair<std::string, std::string>>(v).second;
            else if (v.type() == typeid(DictionaryType))
                out << "{" << dictionaryText(boost::any_cast<DictionaryType>(v)) << "}";
            else
                out << "?" << v.type().name();
            // Ending every value with a comma, the last included, makes the number of values
            // visible.
            out << ",";
        }
        out << " ";
    });
    return out.str();
}

} // namespace WidgetTest

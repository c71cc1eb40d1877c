#pragma once

#include "Model/BaseXML.h"
#include "Model/Owned.h"
#include "Model/XmlNode.h"
#include "Model/XmlValues.h"

#include <boost/property_tree/ptree.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The XML vocabulary of one model record type: for each attribute or child
// element, how it is read into the record and written from it. Items are kept
// in write order; readers find them by name (attributes and elements apart).
// An unlisted name is ignored on reading.
//
// The schema also normalises a fresh copy for clone(): enumerated fields are
// passed through their name and back (an unlisted value becomes the value of
// the table's write fallback), and children that the constructor always
// creates are recreated with their defaults when the original lacked them.
template <class T>
class XmlSchema
{
public:
    using Tree = boost::property_tree::ptree;
    using Entry = Tree::value_type;
    using Reader = std::function<void(T&, const Tree&)>;
    using NodeReader = std::function<void(T&, const XmlNode&)>;
    using Writer = std::function<void(const T&, Tree&)>;
    using Normalizer = std::function<void(T&)>;
    using FromName = int (*)(const std::string&);
    using ToName = std::string (*)(int);

    enum class Kind { Attribute, Element };
    static constexpr Kind Attribute = Kind::Attribute;
    static constexpr Kind Element = Kind::Element;

    struct Item
    {
        std::string name;
        Kind kind;
        Reader read;       // given the attribute's or element's own node
        Writer write;      // given the record's element; appends
        Normalizer normalize;
        NodeReader readNode; // a child record's reading straight from a parsed document; may be null
    };

    // A general item. A null reader makes it write-only, a null writer
    // read-only.
    XmlSchema& add(std::string name, Kind kind, Reader read, Writer write, Normalizer normalize = {})
    {
        Item item{std::move(name), kind, std::move(read), std::move(write), std::move(normalize), {}};
        if (item.read) {
            auto& index = kind == Kind::Attribute ? m_attributes : m_elements;
            index.emplace(item.name, m_items.size());
        }
        m_items.push_back(std::move(item));
        return *this;
    }

    // Every item of a base class's schema, in its order.
    template <class B>
    XmlSchema& include(const XmlSchema<B>& base)
    {
        static_assert(std::is_base_of<B, T>::value, "include() takes the schema of a base class");
        for (const auto& item : base.items()) {
            auto read = item.read;
            auto write = item.write;
            auto normalize = item.normalize;
            auto readNode = item.readNode;
            add(item.name, item.kind == XmlSchema<B>::Kind::Attribute ? Kind::Attribute : Kind::Element,
                read ? Reader([read](T& record, const Tree& node) { read(record, node); }) : Reader(),
                write ? Writer([write](const T& record, Tree& element) { write(record, element); }) : Writer(),
                normalize ? Normalizer([normalize](T& record) { normalize(record); }) : Normalizer());
            if (readNode)
                m_items.back().readNode = [readNode](T& record, const XmlNode& node) { readNode(record, node); };
        }
        return *this;
    }

    XmlSchema& integer(const char* name, Kind kind, std::int32_t T::*field)
    {
        return add(
            name, kind, [field](T& r, const Tree& node) { r.*field = parseIntOrThrow(node.data()); },
            [name, kind, field](const T& r, Tree& element) { put(element, name, kind, intToString(r.*field)); });
    }

    XmlSchema& unsignedInteger(const char* name, Kind kind, std::uint32_t T::*field)
    {
        return add(
            name, kind, [field](T& r, const Tree& node) { r.*field = parseUIntOrThrow(node.data()); },
            [name, kind, field](const T& r, Tree& element) { put(element, name, kind, uintToString(r.*field)); });
    }

    XmlSchema& boolean(const char* name, Kind kind, bool T::*field)
    {
        return add(
            name, kind, [field](T& r, const Tree& node) { r.*field = BaseXML::isTrue(node.data()); },
            [name, kind, field](const T& r, Tree& element) {
                put(element, name, kind, BaseXML::boolToString(r.*field));
            });
    }

    XmlSchema& text(const char* name, Kind kind, std::string T::*field)
    {
        return add(
            name, kind, [field](T& r, const Tree& node) { r.*field = node.data(); },
            [name, kind, field](const T& r, Tree& element) { put(element, name, kind, r.*field); });
    }

    XmlSchema& enumeration(const char* name, Kind kind, std::int32_t T::*field, FromName fromName, ToName toName)
    {
        return add(
            name, kind, [field, fromName](T& r, const Tree& node) { r.*field = fromName(node.data()); },
            [name, kind, field, toName](const T& r, Tree& element) { put(element, name, kind, toName(r.*field)); },
            [field, fromName, toName](T& r) { r.*field = fromName(toName(r.*field)); });
    }

    // A list of texts stored as one text joined with ",".
    template <std::size_t N>
    XmlSchema& valueList(const char* name, Kind kind, std::array<std::string, N> T::*field)
    {
        return add(
            name, kind, [field](T& r, const Tree& node) { splitListIntoArray(node.data(), r.*field); },
            [name, kind, field](const T& r, Tree& element) { put(element, name, kind, joinArrayAsList(r.*field)); });
    }

    // A child record: reading replaces the record held with a new default
    // one read from the element; writing adds the element only when a record
    // is held. With `alwaysPresent`, a clone recreates a missing record as the
    // owner's constructor makes it.
    template <class U>
    XmlSchema& object(const char* name, Owned<U> T::*field, bool alwaysPresent = true)
    {
        Normalizer normalize;
        if (alwaysPresent) {
            normalize = [field](T& r) {
                if (r.*field)
                    return;
                if constexpr (std::is_abstract<T>::value) {
                    (r.*field).reset(std::make_unique<U>());
                } else {
                    T fresh; // the child as T's constructor makes it
                    r.*field = std::move(fresh.*field);
                }
            };
        }
        add(
            name, Kind::Element,
            [field](T& r, const Tree& node) {
                (r.*field).reset(std::make_unique<U>());
                (r.*field)->read(node);
            },
            [name, field](const T& r, Tree& element) {
                if (r.*field)
                    (r.*field)->write(addElement(element, name));
            },
            std::move(normalize));
        m_items.back().readNode = [field](T& r, const XmlNode& node) {
            (r.*field).reset(std::make_unique<U>());
            (r.*field)->read(node);
        };
        return *this;
    }

    // Dispatch from BaseXML::readAttribute/readChild; false when the name is
    // not part of the vocabulary.
    bool readAttribute(T& record, const Entry& attribute) const
    {
        return dispatch(m_attributes, record, attribute);
    }
    bool readChild(T& record, const Entry& child) const { return dispatch(m_elements, record, child); }
    // A child element whose item reads it from the parsed document; false
    // for any other child.
    bool readChildNode(T& record, const XmlNode& child) const
    {
        const auto it = m_elements.find(child.name());
        if (it == m_elements.end() || !m_items[it->second].readNode)
            return false;
        m_items[it->second].readNode(record, child);
        return true;
    }

    void write(const T& record, Tree& element) const
    {
        for (const auto& item : m_items) {
            if (item.write)
                item.write(record, element);
        }
    }

    void normalize(T& record) const
    {
        for (const auto& item : m_items) {
            if (item.normalize)
                item.normalize(record);
        }
    }

    // A deep copy normalised as described above.
    std::unique_ptr<T> clone(const T& record) const
    {
        auto copy = std::make_unique<T>(record);
        normalize(*copy);
        return copy;
    }

    const std::vector<Item>& items() const { return m_items; }

    static void put(Tree& element, const std::string& name, Kind kind, const std::string& value)
    {
        if (kind == Kind::Attribute)
            addAttribute(element, name, value);
        else
            addElement(element, name, value);
    }

private:
    bool dispatch(const std::unordered_map<std::string, std::size_t>& index, T& record, const Entry& entry) const
    {
        const auto it = index.find(entry.first);
        if (it == index.end())
            return false;
        m_items[it->second].read(record, entry.second);
        return true;
    }

    std::vector<Item> m_items;
    std::unordered_map<std::string, std::size_t> m_attributes;
    std::unordered_map<std::string, std::size_t> m_elements;
};

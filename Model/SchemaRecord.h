#pragma once

#include "Model/BaseXML.h"
#include "Model/XmlSchema.h"

#include <memory>

// Gives a model record its reading, writing and cloning from its schema:
// `T` declares `static const XmlSchema<T>& schema()`. `Base` is BaseXML or
// another record type that T extends.
template <class T, class Base = BaseXML>
class SchemaRecord : public Base
{
public:
    using Tree = BaseXML::Tree;
    using Entry = BaseXML::Entry;

    void readAttribute(const Entry& attribute) override { T::schema().readAttribute(self(), attribute); }
    void readChild(const Entry& child) override { T::schema().readChild(self(), child); }
    bool readChildNode(const XmlNode& child) override { return T::schema().readChildNode(self(), child); }

    // Writes the record's attributes and children into its element.
    void write(Tree& element) const { T::schema().write(self(), element); }

    // A deep copy that the caller owns.
    std::unique_ptr<T> clone() const { return T::schema().clone(self()); }

private:
    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};

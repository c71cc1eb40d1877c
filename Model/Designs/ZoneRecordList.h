#pragma once

#include "Model/Owned.h"
#include "Model/SchemaRecord.h"
#include "Model/XmlValues.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// The shared part of an indicator's three record lists (zones, zone ranges,
// zone widgets): an ordered list of records, each owned by the list and known
// by the id it carries in `IdField`. Ids need not be unique: the finder
// returns the first record with an id and the setter replaces the last one,
// which agree whenever the ids are unique. No held record is ever null.
template <class List, class Element, std::int32_t Element::*IdField>
class ZoneRecordList : public SchemaRecord<List>
{
public:
    using Tree = BaseXML::Tree;

    std::vector<Owned<Element>> Items;

protected:
    // The first record with the id, or null; the list keeps it.
    Element* find(std::int32_t id) const
    {
        const auto found = std::find_if(Items.begin(), Items.end(), [id](const Owned<Element>& item) {
            return (*item).*IdField == id;
        });
        return found != Items.end() ? found->get() : nullptr;
    }

    // Gives `element` the id and takes it into the list: in place of the last
    // record with that id (which is deleted), or at the end when none has it.
    // An element the list already holds only takes the id and stays where it
    // is, so a caller's pointer to it stays valid. Null is ignored.
    void set(std::unique_ptr<Element> element, std::int32_t id)
    {
        if (!element)
            return;
        (*element).*IdField = id;
        if (holds(element.get())) {
            static_cast<void>(element.release()); // owned by the list already
            return;
        }
        const auto last = std::find_if(Items.rbegin(), Items.rend(), [id](const Owned<Element>& item) {
            return (*item).*IdField == id;
        });
        if (last != Items.rend())
            last->reset(std::move(element));
        else
            Items.emplace_back(std::move(element));
    }

    // The id of every record in list order, duplicates included.
    std::vector<std::int32_t> ids() const
    {
        std::vector<std::int32_t> result;
        result.reserve(Items.size());
        for (const auto& item : Items)
            result.push_back((*item).*IdField);
        return result;
    }

    // The list's XML: one `elementName` child per record, appended in
    // document order on reading (ids are not tested) and written in list
    // order. Attributes and other children are ignored.
    static XmlSchema<List> makeSchema(const char* elementName)
    {
        return XmlSchema<List>().add(
            elementName, XmlSchema<List>::Element,
            [](List& list, const Tree& node) {
                auto element = std::make_unique<Element>();
                element->read(node);
                list.Items.emplace_back(std::move(element));
            },
            [elementName](const List& list, Tree& element) {
                for (const auto& item : list.Items)
                    item->write(addElement(element, elementName));
            });
    }

private:
    bool holds(const Element* element) const
    {
        return std::any_of(Items.begin(), Items.end(),
                           [element](const Owned<Element>& item) { return item.get() == element; });
    }
};

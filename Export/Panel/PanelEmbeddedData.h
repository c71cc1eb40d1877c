#pragma once

#include "Export/Panel/PanelBase64.h"
#include "Export/Panel/PanelSchemaItems.h"
#include "Model/SchemaRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QZTExport {

// The base of the records that embed bytes in the file (images and
// documents): an id, a title, the bytes and their Base64 text. Writing uses
// only the stored text, so a record read and written again carries the same
// Data text; a record that never received bytes writes an empty Data.
template <class T>
class PanelEmbeddedData : public SchemaRecord<T>
{
public:
    std::string Title;
    std::vector<unsigned char> RawData;
    std::int32_t RawSize = 0;
    std::string Data; // Base64, lines of 72 characters
    std::int32_t DataLength = 0;

    // Discards the held bytes and text, keeps a copy of the bytes and their
    // Base64 text. A count beyond the 32-bit range raises std::length_error
    // and changes nothing.
    void setData(const unsigned char* bytes, std::size_t count)
    {
        if (count > static_cast<std::size_t>(INT32_MAX))
            throw std::length_error("embedded data too large");
        std::string text = base64Encode(bytes, count);
        RawData.assign(bytes, bytes + count);
        RawSize = static_cast<std::int32_t>(count);
        Data = std::move(text);
        DataLength = static_cast<std::int32_t>(Data.size());
    }

protected:
    // idName attribute, Title, Data.
    static XmlSchema<T> embeddedDataSchema(const char* idName, std::int32_t T::*id)
    {
        XmlSchema<T> s;
        return s.integer(idName, XmlSchema<T>::Attribute, id)
            .text("Title", XmlSchema<T>::Element, static_cast<std::string T::*>(&PanelEmbeddedData::Title))
            .add("Data", XmlSchema<T>::Element, readData, writeData);
    }

private:
    // The text becomes the record's Base64 text, its decoding the bytes; a
    // text that does not decode raises Base64Error and changes nothing.
    static void readData(T& record, const typename XmlSchema<T>::Tree& node)
    {
        const std::string bytes = base64Decode(node.data());
        record.RawData.assign(bytes.begin(), bytes.end());
        record.RawSize = static_cast<std::int32_t>(bytes.size());
        record.Data = node.data();
        record.DataLength = static_cast<std::int32_t>(record.Data.size());
    }

    static void writeData(const T& record, typename XmlSchema<T>::Tree& element)
    {
        addElement(element, "Data", record.Data);
    }
};

} // namespace QZTExport

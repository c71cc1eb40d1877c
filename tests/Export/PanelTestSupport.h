#pragma once

#include "Export/Conversion/IExportQueries.h"
#include "Model/BaseXML.h"
#include "Model/FileScrambler.h"
#include "Model/XmlText.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace PanelTest {

// A touch-panel record written into an element called `name`, in the stored
// text form of the file (no declaration line).
template <class R>
std::string xmlOf(const R& record, const std::string& name)
{
    BaseXML::Tree tree;
    record.write(tree.add_child(name, BaseXML::Tree()));
    std::vector<unsigned char> text;
    appendXmlText(tree, text, XmlTextBreaks::Referenced);
    return std::string(text.begin() + static_cast<std::ptrdiff_t>(xmlDeclaration.size()), text.end());
}

inline std::string descrambled(const std::vector<unsigned char>& bytes)
{
    const auto plain = descrambleFileData(bytes);
    EXPECT_TRUE(plain.has_value());
    return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

// The text between the first "<tag" and its end ("</tag>" or the empty
// element's "/>"), for comparing one part of a document.
inline std::string element(const std::string& xml, const std::string& tag, std::size_t from = 0)
{
    const std::size_t start = xml.find("<" + tag, from);
    if (start == std::string::npos)
        return std::string();
    const std::size_t close = xml.find('>', start);
    if (xml[close - 1] == '/')
        return xml.substr(start, close + 1 - start);
    const std::string endTag = "</" + tag + ">";
    // Nested elements of the same name do not occur in these documents.
    const std::size_t end = xml.find(endTag, start);
    return xml.substr(start, end + endTag.size() - start);
}

// Device and parameter answers for the export, from fixed tables.
class FakeQueries : public QZTExport::IExportQueries
{
public:
    std::map<std::uint32_t, std::string> models;
    std::map<std::pair<std::string, std::string>, std::string> names;
    std::map<std::pair<std::string, std::string>, std::string> addresses;
    std::map<std::pair<std::string, std::string>, bool> inverted;

    std::string deviceModelText(std::uint32_t deviceId) const override { return find(models, deviceId); }
    std::string parameterName(const std::string& model, const std::string& id) const override
    {
        return find(names, std::make_pair(model, id));
    }
    bool isInvertedOnOffTable(const std::string& model, const std::string& id) const override
    {
        const auto found = inverted.find({model, id});
        return found != inverted.end() && found->second;
    }
    std::string commandAddress(const std::string& model, const std::string& id) const override
    {
        return find(addresses, std::make_pair(model, id));
    }
    std::string directPlayBehaviorCommand(const std::string& behaviorId) const override
    {
        if (behaviorId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PLAY")
            return "@SCPQRVSDOneshotPlay:";
        if (behaviorId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PAUSE")
            return "@SCPQRVSDOneshotPause:";
        return std::string();
    }

private:
    template <class Map, class Key>
    static std::string find(const Map& map, const Key& key)
    {
        const auto found = map.find(key);
        return found == map.end() ? std::string() : found->second;
    }
};

} // namespace PanelTest

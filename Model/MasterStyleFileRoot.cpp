/*
 * Reads and writes the root of a style file: a Config header with the format version and
 * application text, then the master style and the images. One schema drives both directions. The
 * header has its own pair of functions because its two values belong to the root record but sit
 * one level deeper, inside Config.
 */
#include "Model/MasterStyleFileRoot.h"

#include "Model/XmlSchema.h"
#include "Model/XmlValues.h"

namespace {

void readConfig(MasterStyleFileRoot& root, const BaseXML::Tree& config)
{
    // Both lookups and the number conversion run before the first assignment, so a Config that
    // lacks a value or has a bad version leaves both fields unchanged.
    const std::string& version =
        config.get_child(std::string(BaseXML::attributeKey) + ".FileFormatVersion").data();
    const std::string& application = config.get_child("Application").data();
    root.FileFormatVersion = parseIntOrThrow(version);
    root.Application = application;
}

void writeConfig(const MasterStyleFileRoot& root, BaseXML::Tree& element)
{
    BaseXML::Tree& config = addElement(element, "Config");
    addAttribute(config, "FileFormatVersion", intToString(root.FileFormatVersion));
    addElement(config, "Application", root.Application);
}

} // namespace

void MasterStyleFileRoot::readChild(const Entry& child)
{
    schema().readChild(*this, child);
}

void MasterStyleFileRoot::write(Tree& document) const
{
    schema().write(*this, addElement(document, "Root"));
}

const XmlSchema<MasterStyleFileRoot>& MasterStyleFileRoot::schema()
{
    using S = XmlSchema<MasterStyleFileRoot>;
    static const S schema = S()
                                .add("Config", S::Element, readConfig, writeConfig)
                                .object("MasterStyle", &MasterStyleFileRoot::MasterStyle)
                                .object("Images", &MasterStyleFileRoot::Images);
    return schema;
}

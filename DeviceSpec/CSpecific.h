#pragma once

#include "DeviceSpec/SpecTypes.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Device {

// Base of the files of the device specification folder: a model file and the
// value and channel tables of a category. It reads one file into a property
// tree and hands the tree to the subclass, whose indexes point into the tree
// it keeps.
class CSpecific
{
public:
    // Format 1 reads the file as XML (white space trimmed); any other value
    // as JSON.
    CSpecific(std::filesystem::path path, int format);
    virtual ~CSpecific();
    CSpecific(const CSpecific&) = delete;
    CSpecific& operator=(const CSpecific&) = delete;

    // Reads the file and parses it. False when the file is missing (reported),
    // cannot be read as a document (reported), holds an empty root, or the
    // subclass refuses its content.
    virtual bool load();

    // Forgets the tree read last, and every index into it.
    virtual void clear();

    // True when the tree read last has a root with at least one child.
    virtual bool check() const;

    const std::filesystem::path& path() const;
    const PropertyTree& tree() const;

    // Reads a JSON file. A file that cannot be read or parsed, or that nests
    // its arrays and objects deeper than Platform::maxDocumentNesting, is
    // reported with the file name and the parser's message and gives an
    // empty tree.
    static PropertyTree readJsonFile(const std::filesystem::path& file);
    // The same for an XML file, white space trimmed.
    static PropertyTree readXmlFile(const std::filesystem::path& file);

    // True when a name taken from a file (a category, a property file) can
    // only name a file inside its folder: not empty, no path separator, no
    // NUL byte and no "..".
    static bool isPlainFileName(const std::string& name);

    // Shared, always empty containers handed out by lookups that find nothing.
    static const CoefficientMap& emptyCoefficients();
    static const IntegerList& emptyIntegers();
    static const TextList& emptyTexts();
    static const PropertyTree& emptyTree();

protected:
    virtual bool readFile();

    // Reads the tree into the subclass's indexes; returns success.
    virtual bool parse(const PropertyTree& tree) = 0;

    // Calls `visit` with the name and the entry of every entry that has a
    // "name", in every "table" list of the root's "device" section, in file
    // order. False when there is no "device" section.
    static bool visitTableEntries(const PropertyTree& tree,
                                  const std::function<void(const std::string&, const PropertyTree&)>& visit);

private:
    using Reader = std::function<PropertyTree(const std::filesystem::path&)>;

    Reader m_reader;
    std::filesystem::path m_path;
    PropertyTree m_tree;
};

} // namespace Device

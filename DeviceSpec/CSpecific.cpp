/*
 * Reads one JSON or XML file into a property tree and hands it to the subclass. load goes through
 * readFile, which empties the object, runs the reader chosen in the constructor and calls parse on
 * the stored tree. Both readers share readDocument, which turns a failure into a report and an
 * empty tree, and that empty tree is what readFile tests for.
 */
#include "DeviceSpec/CSpecific.h"

#include "DeviceSpec/ErrorReport.h"
#include "Platform/DocumentNesting.h"

#include <boost/format.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace Device {

namespace {

const int kXmlFormat = 1;

} // namespace


CSpecific::CSpecific(std::filesystem::path path, int format)
    : m_reader(format == kXmlFormat ? Reader(&CSpecific::readXmlFile) : Reader(&CSpecific::readJsonFile))
    , m_path(std::move(path))
{
}

CSpecific::~CSpecific() = default;

bool CSpecific::load()
{
    return readFile();
}

void CSpecific::clear()
{
    m_tree.clear();
}

bool CSpecific::check() const
{
    return !m_tree.empty();
}

const std::filesystem::path& CSpecific::path() const
{
    return m_path;
}

const PropertyTree& CSpecific::tree() const
{
    return m_tree;
}

bool CSpecific::readFile()
{
    // Virtual, so a subclass can drop the indexes that point into the old tree before it is
    // replaced. After a failed read the earlier content is gone.
    clear();
    std::error_code error;
    if (!std::filesystem::exists(m_path, error)) {
        reportError((boost::format("File not found ( %1% )") % m_path.filename().string()).str());
        return false;
    }
    // Stored before parsing because the subclass keeps pointers into m_tree; a local tree would
    // leave them dangling.
    m_tree = m_reader(m_path);
    // empty() looks at children only, so a file holding just {} fails here too, without a report.
    if (m_tree.empty())
        return false;
    return parse(m_tree);
}

// Reads the whole file and hands its text to `parse`, after checking that
// it does not nest deeper than the readers may recurse. A failure is
// reported with the file name, as the parser reports it, and gives an empty
// tree.
template <typename Error, typename Parse>
PropertyTree readDocument(const std::filesystem::path& file, bool (*nestingWithin)(std::string_view, std::size_t),
                          Parse parse)
{
    PropertyTree tree;
    try {
        std::ifstream stream(file, std::ios::binary);
        if (!stream)
            throw Error("cannot open file", file.string(), 0);
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        // Checked before parsing, since the parser recurses with the nesting and a very deep
        // document could exhaust the stack.
        if (!nestingWithin(text, Platform::maxDocumentNesting))
            throw Error("nested too deeply", file.string(), 0);
        std::istringstream input(text);
        try {
            parse(input, tree);
        } catch (const Error& error) {
            // The parser sees only a stream, so the file name is added here; the new exception
            // passes to the outer handler, which reports it.
            throw Error(error.message(), file.string(), error.line());
        }
    } catch (const boost::property_tree::ptree_error& error) {
        reportError(error.what());
        tree.clear();
    }
    return tree;
}

PropertyTree CSpecific::readJsonFile(const std::filesystem::path& file)
{
    return readDocument<boost::property_tree::json_parser_error>(
        file, &Platform::jsonNestingWithin,
        [](std::istream& input, PropertyTree& tree) { boost::property_tree::read_json(input, tree); });
}

PropertyTree CSpecific::readXmlFile(const std::filesystem::path& file)
{
    return readDocument<boost::property_tree::xml_parser_error>(
        file, &Platform::xmlNestingWithin, [](std::istream& input, PropertyTree& tree) {
            boost::property_tree::read_xml(input, tree, boost::property_tree::xml_parser::trim_whitespace);
        });
}

bool CSpecific::isPlainFileName(const std::string& name)
{
    // The length 3 keeps the NUL in the search set; a plain literal would end before it. Any ".."
    // is refused, so "a..b" fails as well.
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos
           && name.find("..") == std::string::npos;
}

const CoefficientMap& CSpecific::emptyCoefficients()
{
    static const CoefficientMap empty;
    return empty;
}

const IntegerList& CSpecific::emptyIntegers()
{
    static const IntegerList empty;
    return empty;
}

const TextList& CSpecific::emptyTexts()
{
    static const TextList empty;
    return empty;
}

const PropertyTree& CSpecific::emptyTree()
{
    static const PropertyTree empty;
    return empty;
}

bool CSpecific::visitTableEntries(const PropertyTree& tree,
                                  const std::function<void(const std::string&, const PropertyTree&)>& visit)
{
    const auto device = tree.find("device");
    if (device == tree.not_found())
        return false;
    // A property tree may hold several children with the same key, so all are walked; find would
    // give just one. With no "table" the result is still true.
    for (const auto& member : device->second) {
        if (member.first != "table")
            continue;
        for (const auto& entry : member.second) {
            const auto name = entry.second.find("name");
            if (name != entry.second.not_found())
                visit(name->second.data(), entry.second);
        }
    }
    return true;
}

} // namespace Device

#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

class XmlNode;

// Reads XML text from a stream into a property tree with the property-tree
// XML reader, passing the reader flags through (every caller passes 0: text
// is kept untrimmed and comments become "<xmlcomment>" children). Parse
// errors propagate as boost::property_tree::xml_parser_error, and so does a
// document whose elements nest deeper than Platform::maxDocumentNesting: it
// is refused before any of it is parsed. Text that XML 1.0 cannot carry
// (control characters, also when written as character references, U+FFFE,
// U+FFFF, surrogates, malformed UTF-8) reads as U+FFFD, in names, attribute
// values and element text alike.
void readXmlFromStream(std::istream& stream, boost::property_tree::ptree& tree, int flags);

// The same on a text in memory.
boost::property_tree::ptree readXmlText(const std::string& text);

// The same on a text in a buffer of the caller's: `text` holds `length`
// bytes followed by a NUL byte, and is used as the parser's working memory,
// so its content is changed. This spares the copies the forms above make.
void parseXmlInPlace(char* text, std::size_t length, boost::property_tree::ptree& tree, int flags);

// Parses the text the same way (flags 0, the same errors) and hands the
// document's first element to `read`, without building a property tree of
// the document: the records read from the parsed text directly. False, with
// `read` not called, when the document holds no element. Errors thrown by
// `read` propagate unchanged.
bool readXmlRootInPlace(char* text, std::size_t length, const std::function<void(const XmlNode&)>& read);

// The stored XML form: the declaration line, a line feed, then the whole
// element tree on one line without indentation, in UTF-8. Attribute values
// and text escape "<", ">", "&", '"' and "'", a text of blanks only starts
// with "&#32;"; a carriage return, and in attribute values also a tab and a
// line feed, are written as character references so that a conforming
// reader keeps them. Anything XML 1.0 cannot carry is written as U+FFFD, and
// text of the document itself (outside every element) is not written, so the
// output is always well-formed.
std::string writeXmlText(const boost::property_tree::ptree& tree);
// The same, appended to `out`.
void appendXmlText(const boost::property_tree::ptree& tree, std::vector<unsigned char>& out);

// Children of one element written as they are made instead of held in the
// tree: appendXmlText writes, inside the element `parent` (a node of the
// tree it writes) and after the children that element holds, each element
// that `make` hands to its callback, one at a time. A caller with a great
// many children builds one child's tree, has it written and drops it before
// building the next, so the tree in memory stays the size of one child. The
// text is the same as that of the tree holding every child.
struct StreamedChildren
{
    using Write = std::function<void(const std::string& name, const boost::property_tree::ptree& element)>;
    const boost::property_tree::ptree* parent = nullptr;
    std::function<void(const Write&)> make;
};

// How tabs and line feeds in element text are written: as they are (the
// project files), or as "&#9;" and "&#10;" like in attribute values (the
// touch-panel file).
enum class XmlTextBreaks { Raw, Referenced };
void appendXmlText(const boost::property_tree::ptree& tree, std::vector<unsigned char>& out, XmlTextBreaks breaks);
void appendXmlText(const boost::property_tree::ptree& tree, std::vector<unsigned char>& out, XmlTextBreaks breaks,
                   const StreamedChildren& streamed);

#pragma once

#include <cstddef>
#include <string_view>

// How deep a document read into a property tree may nest. The property-tree
// readers recurse once per level while they parse, the tree's own copy and
// destruction recurse once per level too, so a document nested a few
// thousand levels deep would overflow the stack. Every XML and JSON text the
// program reads is checked with these scans first and refused when it nests
// deeper than the bound; real files stay far below it (a project section is
// about 7 levels deep, a device specification file about 5).
namespace Platform {

constexpr std::size_t maxDocumentNesting = 256;

// True when no element of the XML text lies more than `limit` levels deep.
// The scan splits the text as the property-tree XML reader does (elements,
// end tags, attribute values in either quote, comments, CDATA sections,
// processing instructions, the document type with its internal subset), so
// markup inside a comment, a CDATA section or an attribute value never
// counts, and it never counts fewer levels than that reader would enter. It
// stops at the first NUL byte or at the first place where that reader would
// give up with an error.
bool xmlNestingWithin(std::string_view text, std::size_t limit = maxDocumentNesting);

// True when no array or object of the JSON text lies more than `limit`
// levels deep. Brackets inside strings (escaped quotes included) do not
// count.
bool jsonNestingWithin(std::string_view text, std::size_t limit = maxDocumentNesting);

} // namespace Platform

// Any XML text through the program's own tree reader and writer: a text that
// reads nests no deeper than the bound and carries only characters XML can
// carry; written out it reads again into the same tree (a comment's text
// may change, so that it stays a well-formed comment) and writes the same
// text again.

#include "FuzzInput.h"

#include "Model/XmlCharacters.h"
#include "Model/XmlText.h"
#include "Platform/DocumentNesting.h"

#include <boost/property_tree/ptree.hpp>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tree = boost::property_tree::ptree;

bool allowed(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        bool ok = false;
        at += XmlCharacters::sequenceAt(text.data() + at, text.size() - at, ok);
        if (!ok)
            return false;
    }
    return true;
}

// Walks the tree without recursion: its depth, and whether every name and
// text is allowed.
std::size_t checkedDepth(const Tree& tree)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const Tree*, std::size_t>> open{{&tree, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        fuzzRequire(allowed(node->data()), "read text holds only characters XML can carry");
        for (const auto& child : *node) {
            fuzzRequire(allowed(child.first), "read names hold only characters XML can carry");
            open.emplace_back(&child.second, depth + 1);
        }
    }
    return deepest;
}

// The same names, texts and order; comments only need to stand in the same
// places, and the document's own text (a CDATA section outside the root
// element) is not written at all.
bool sameTree(const Tree& a, const Tree& b)
{
    std::vector<std::pair<const Tree*, const Tree*>> open{{&a, &b}};
    while (!open.empty()) {
        const auto [left, right] = open.back();
        open.pop_back();
        if (left->size() != right->size())
            return false;
        for (auto l = left->begin(), r = right->begin(); l != left->end(); ++l, ++r) {
            if (l->first != r->first)
                return false;
            if (l->first != "<xmlcomment>" && l->second.data() != r->second.data())
                return false;
            open.emplace_back(&l->second, &r->second);
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const bool within = Platform::xmlNestingWithin(input.text());
    Tree tree;
    try {
        tree = readXmlText(input.copy());
    } catch (const std::exception&) {
        return 0;
    }
    fuzzRequire(within, "a text that reads passed the nesting scan");
    // Attributes and comments hang one level below their element.
    fuzzRequire(checkedDepth(tree) <= Platform::maxDocumentNesting + 1, "a text that reads nests within the bound");
    const std::string written = writeXmlText(tree);
    Tree again;
    try {
        again = readXmlText(written);
    } catch (const std::exception&) {
        fuzzRequire(false, "written XML reads again");
    }
    fuzzRequire(sameTree(again, tree), "written XML reads back into the same tree");
    fuzzRequire(writeXmlText(again) == written, "written XML read back writes the same text");
    return 0;
}

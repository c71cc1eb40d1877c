#pragma once

#include "FuzzInput.h"

#include "Model/BaseXML.h"
#include "Model/Container/ProjectFileWriter.h"
#include "Model/FileScrambler.h"
#include "Model/XmlText.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The life of one section text of a stored file: read the way the container
// reader reads a section (parsed in place, the first element that is not a
// comment read into the record), saved through the program's own section
// writer, read again. A text the reader accepts must save; the saved text
// must read again and save to the same text.
class SectionRoundTrip
{
public:
    using Tree = BaseXML::Tree;
    // Saves a record as its stored section bytes; false when it fails.
    template <class Record>
    using Writer = std::function<bool(const Record&, ProjectFile::Bytes&)>;

    // True when `text` reads into `record`.
    static bool read(std::string_view text, BaseXML& record)
    {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        Tree tree;
        try {
            parseXmlInPlace(buffer.data(), text.size(), tree, 0);
        } catch (const std::exception&) {
            return false;
        }
        const auto root = std::find_if(tree.begin(), tree.end(),
                                       [](const BaseXML::Entry& entry) { return entry.first != "<xmlcomment>"; });
        if (root == tree.end())
            return false;
        try {
            record.read(root->second);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

    template <class Record>
    static void run(const FuzzInput& input, const Writer<Record>& write, bool scrambled)
    {
        Record first;
        if (!read(input.text(), first))
            return;
        const std::string saved = savedText(first, write, scrambled);
        Record second;
        fuzzRequire(read(saved, second), "a saved section reads again");
        fuzzRequire(savedText(second, write, scrambled) == saved, "a section read back saves the same text");
    }

    // The serializer of a whole-section record, for Writer.
    template <class Record>
    static Writer<Record> serializer(bool (*serialize)(int, const Record&, ProjectFile::Bytes&, int&))
    {
        return [serialize](const Record& record, ProjectFile::Bytes& out) {
            int code = -1;
            return serialize(2, record, out, code);
        };
    }

private:
    template <class Record>
    static std::string savedText(const Record& record, const Writer<Record>& write, bool scrambled)
    {
        ProjectFile::Bytes stored;
        fuzzRequire(write(record, stored), "a section that was read saves");
        if (!scrambled)
            return std::string(stored.begin(), stored.end());
        const std::optional<std::vector<unsigned char>> plain = descrambleFileData(stored);
        fuzzRequire(plain.has_value(), "a saved section descrambles");
        return std::string(plain->begin(), plain->end());
    }
};

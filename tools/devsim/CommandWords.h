#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace devsim {

// Splits a protocol line into words and writes words back out.
// Words are separated by spaces; a double-quoted part may hold spaces;
// a backslash takes the next character literally.
class CommandWords {
public:
    struct Word {
        std::string text;
        bool quoted = false; // it was written in double quotes
    };

    static std::vector<Word> split(const std::string& line);

    // The word as it goes on the wire: quoted when it was quoted or
    // could not be read back otherwise.
    static std::string format(const Word& word);

    // The text in double quotes, with quotes and backslashes escaped.
    static std::string quote(const std::string& text);

    // The formatted words from `first` on, joined with single spaces.
    static std::string join(const std::vector<Word>& words, std::size_t first);
};

} // namespace devsim

/*
 * Turns a protocol line into words with a one-pass character scanner, and turns words back into
 * text that the scanner reads as the same words. Each word keeps whether it was quoted, so an
 * empty quoted word survives and format() can restore the quotes.
 */
#include "tools/devsim/CommandWords.h"

namespace devsim {

namespace {

// One pass over a line, collecting words.
class WordScanner {
public:
    void take(char c)
    {
        // Tested first, so an escaped quote or space is plain text both inside and outside quotes.
        if (escaped_) {
            current_.text.push_back(c);
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (c == '"') {
            toggleQuotes();
        } else if (c == ' ' && !inQuotes_) {
            emitIfStarted();
        } else {
            current_.text.push_back(c);
        }
    }

    std::vector<CommandWords::Word> finish()
    {
        emitIfStarted();
        return std::move(words_);
    }

private:
    void toggleQuotes()
    {
        inQuotes_ = !inQuotes_;
        current_.quoted = true;
        // A closing quote ends the word even without a space: ab"c d"e gives the quoted word abc d
        // and then e.
        if (!inQuotes_)
            emit();
    }

    void emitIfStarted()
    {
        if (!current_.text.empty() || current_.quoted)
            emit();
    }

    void emit()
    {
        words_.push_back(std::move(current_));
        current_ = CommandWords::Word{};
    }

    std::vector<CommandWords::Word> words_;
    CommandWords::Word current_;
    bool inQuotes_ = false;
    bool escaped_ = false;
};

bool needsQuotes(const std::string& text)
{
    // An empty word would vanish between spaces, and a bare space, quote or backslash would be
    // read as syntax.
    return text.empty() || text.find_first_of(" \"\\") != std::string::npos;
}

} // namespace

std::vector<CommandWords::Word> CommandWords::split(const std::string& line)
{
    WordScanner scanner;
    for (char c : line)
        scanner.take(c);
    return scanner.finish();
}

std::string CommandWords::format(const Word& word)
{
    if (word.quoted || needsQuotes(word.text))
        return quote(word.text);
    return word.text;
}

std::string CommandWords::quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string CommandWords::join(const std::vector<Word>& words, std::size_t first)
{
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i != first)
            out.push_back(' ');
        out += format(words[i]);
    }
    return out;
}

} // namespace devsim

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The bytes one fuzz run hands to an entry point, with the few ways the
// entry points cut them up. Nothing here allocates more than the input.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_text(reinterpret_cast<const char*>(data), size)
    {
    }

    std::string_view text() const { return m_text; }
    const char* data() const { return m_text.data(); }
    std::size_t size() const { return m_text.size(); }
    std::string copy() const { return std::string(m_text); }

    // The first line (without its line feed) and what follows it.
    std::string_view firstLine() const { return m_text.substr(0, m_text.find('\n')); }
    std::string_view afterFirstLine() const
    {
        const std::size_t end = m_text.find('\n');
        return end == std::string_view::npos ? std::string_view() : m_text.substr(end + 1);
    }

    // The text cut at every separator; the separators are dropped.
    static std::vector<std::string_view> split(std::string_view text, std::string_view separator)
    {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
            parts.push_back(text.substr(start, at - start));
            start = at + separator.size();
        }
        parts.push_back(text.substr(start));
        return parts;
    }

    // Lines as a line-based transport hands them on: each with its line
    // feed, the last one also without.
    static std::vector<std::string_view> lines(std::string_view text)
    {
        std::vector<std::string_view> found;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
            found.push_back(text.substr(start, next - start));
            start = next;
        }
        return found;
    }

private:
    std::string_view m_text;
};

// Present when a sanitizer runtime is linked (the libFuzzer build): it
// prints where the sanitizer reports go, which stays open when libFuzzer
// closes the program's standard error.
extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));

// A property every input must keep; a broken one ends the run like a crash,
// so the fuzzer saves the input.
inline void fuzzRequire(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    if (__sanitizer_report_error_summary)
        __sanitizer_report_error_summary((std::string("fuzz property broken: ") + property).c_str());
    std::abort();
}

/*
 * Builds the numbered name that a copy gets. makeNextNumberedName splits off a trailing number,
 * raises it and has utf8Left shorten the base when needed. Both length helpers step by lead bytes,
 * so limits count characters, not bytes.
 */
#include "Controller/NumberedName.h"

#include <boost/regex.hpp>

#include <limits>

namespace {

constexpr int kMaximumLength = 32;
constexpr long long kLastNumber = 999998;

std::size_t leadByteLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

} // namespace

int utf8CharCount(const std::string& text)
{
    int count = 0;
    for (std::size_t position = 0; position < text.size(); ++count)
        position += leadByteLength(static_cast<unsigned char>(text[position]));
    return count;
}

void utf8Left(const std::string& text, int count, std::string& out)
{
    std::size_t position = 0;
    for (int taken = 0; taken < count && position < text.size(); ++taken)
        position += leadByteLength(static_cast<unsigned char>(text[position]));
    // substr stops at the end of the text and builds a new string before the assignment, so `out`
    // may be `text` itself, as in makeNextNumberedName.
    out = count <= 0 ? std::string() : text.substr(0, position);
}

void makeNextNumberedName(const std::string& name, std::string& out)
{
    const int characters = utf8CharCount(name);
    if (characters == 0 || characters > kMaximumLength)
        return;
    // The first group is greedy, so only the last number is split off: A_1_2 gives base A_1 and
    // digits 2.
    static const boost::regex numbered("^(.*)_([0-9]+)$");
    boost::smatch parts;
    std::string base = name;
    long long next = 1;
    if (boost::regex_match(name, parts, numbered)) {
        base = parts[1].str();
        const std::string digits = parts[2].str();
        // A digit run that does not fit an int starts again at 1.
        long long number = -1;
        // At most ten digits always fit a long long, so stoll cannot throw for range here.
        if (digits.size() <= 10) {
            number = std::stoll(digits);
            if (number > std::numeric_limits<int>::max())
                number = -1;
        }
        next = number >= 0 && number <= kLastNumber ? number + 1 : 1;
    }
    const std::string suffix = std::to_string(next);
    const int digitCount = static_cast<int>(suffix.size());
    // One character is kept for the underscore: 32 letters get suffix 1, are cut to 31 - 1 = 30,
    // and 30 + 1 + 1 = 32.
    if (utf8CharCount(base) + digitCount > kMaximumLength - 1)
        utf8Left(base, kMaximumLength - 1 - digitCount, base);
    out = base + "_" + suffix;
}

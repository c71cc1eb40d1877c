// Stored scrambled section bytes: every form of the descrambler (new array,
// vector, in place) gives the same result, and what descrambles scrambles
// and descrambles back.

#include "FuzzInput.h"

#include "Model/FileScrambler.h"

#include <memory>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    unsigned char* raw = nullptr;
    std::size_t rawLength = 0;
    const bool rawOk = descrambleFileData(data, size, raw, rawLength);
    // Takes over the array at once, so it is freed with delete[] on every return below; a null
    // pointer is harmless here.
    std::unique_ptr<unsigned char[]> owned(raw);
    const std::vector<unsigned char> stored(data, data + size);
    const std::optional<std::vector<unsigned char>> plain = descrambleFileData(stored);
    fuzzRequire(rawOk == plain.has_value(), "the array and vector forms agree on success");
    // Works on a copy, because the fuzzer's input must not be modified and the stored bytes serve
    // the vector form.
    std::vector<unsigned char> inPlace = stored;
    std::size_t length = 0;
    const bool inPlaceOk = descrambleInPlace(inPlace.data(), inPlace.size(), length);
    fuzzRequire(inPlaceOk == rawOk, "the in-place form agrees on success");
    if (!rawOk)
        return 0;
    // Adding 4 on the left avoids size - 4, which would wrap for inputs under four bytes. A
    // 20-byte input must give 16.
    fuzzRequire(rawLength + 4 == size && length == rawLength, "a descrambled text is four bytes shorter");
    fuzzRequire(rawLength == 0 || std::vector<unsigned char>(raw, raw + rawLength) == *plain,
                "the array and vector forms give the same bytes");
    // The in-place form reports a length but leaves the vector at its old size, so the tail is cut
    // before comparing.
    inPlace.resize(length);
    fuzzRequire(inPlace == *plain, "the in-place form gives the same bytes");
    fuzzRequire(descrambleFileData(scrambleFileData(*plain)) == plain, "descrambled bytes scramble and descramble back");
    return 0;
}

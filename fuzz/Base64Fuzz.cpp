// Base64 texts (image data of stored files): decoded, and the bytes encoded
// and decoded back; the input read as bytes goes the other way.

#include "FuzzInput.h"

#include "Model/Base64.h"
#include "Model/Base64Error.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::string encoded = base64Encode(data, size);
    fuzzRequire(encoded.size() == (size + 2) / 3 * 4, "an encoding has four characters per three bytes");
    fuzzRequire(base64Decode(encoded) == std::vector<unsigned char>(data, data + size), "encoded bytes decode back");
    try {
        const std::vector<unsigned char> decoded = base64Decode(input.copy());
        fuzzRequire(decoded.size() <= size * 3 / 4 + 2, "a decoding is shorter than its text");
        fuzzRequire(base64Decode(base64Encode(decoded)) == decoded, "decoded bytes encode and decode back");
    } catch (const Base64Error&) {
    }
    return 0;
}

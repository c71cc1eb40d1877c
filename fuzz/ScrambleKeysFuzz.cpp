// Key-file texts of the stored-file scrambling: a text that parses writes
// back to a text that parses into the same tables.

#include "FuzzInput.h"

#include "Model/ScrambleKeys.h"

#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::optional<ScrambleKeys> keys = ScrambleKeys::parse(FuzzInput(data, size).copy(), &error);
    if (!keys) {
        fuzzRequire(!error.empty(), "a refused key file is explained");
        return 0;
    }
    const std::optional<ScrambleKeys> again = ScrambleKeys::parse(keys->toText());
    fuzzRequire(again && *again == *keys, "written tables parse back the same");
    return 0;
}

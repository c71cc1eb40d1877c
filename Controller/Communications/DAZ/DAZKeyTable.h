#pragma once

#include "Controller/Communications/Device/KeyEffect.h"

#include <cstddef>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The keys of a DAZ device are open-ended; their form tells what they do.
// An address with a key prefix "@NAME:" ("@SCPMTR:" a meter, "@SCENE:" and
// "@PRESET:" the records the device reports) is a query: a get of a meter
// adds it to the meters the keep-alive asks for, and nothing else is sent
// for it, a set included. Any other address names a parameter of the
// device: a set writes its value, a get asks for it ("get" and "gett").
// What the recall, scene and meter kinds of a request do follows from the
// kind, not the key.
class DAZKeyTable
{
public:
    // What a request of the address does, by its form.
    static KeyEffect effect(const std::string& address);
    // Length of the key prefix "@" alnum+ ":" at the start of the address,
    // or 0.
    static std::size_t keyPrefixLength(const std::string& address);
    // A key of each form the rule tells apart, with what it does.
    static std::vector<TableKey> keys();
};

} // namespace TRLN_Communications

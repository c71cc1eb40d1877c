#pragma once

#include <string>
#include <utility>

// A reference to a project image: its image type id and its image id (-1 for
// no image). Property dictionaries hold it as a pair of text and integer.
struct ImageTypeIDPair
{
    std::string type = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";
    int id = -1;

    std::pair<std::string, int> toPair() const { return {type, id}; }
    static ImageTypeIDPair fromPair(const std::pair<std::string, int>& pair) { return {pair.first, pair.second}; }
};

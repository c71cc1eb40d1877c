#pragma once

#include "tools/devsim/VovResponder.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

// A video switcher of the VOV line protocol with inputs 1 to 8 (0 is no
// input) and a few outputs: its crosspoints (video and audio), and per
// output a blank mode and a zoom mode (1 to 4, 0 off), a display, freeze,
// picture and key value, plus one preset number. Gets answer with the
// whole table ("@GSW" pairs of video and audio input per output), sets
// change it and answer with the request, "@RCM,n" recalls input n on every
// output, "@EXC" is never answered; everything else gets "@ERR,1" (unknown
// or malformed) or "@ERR,2" (a value out of range).
class VovSwitcherResponder : public VovResponder {
public:
    static constexpr std::size_t kDefaultOutputs = 4;

    explicit VovSwitcherResponder(std::string productName, std::size_t outputs = kDefaultOutputs);

    Answer answer(const std::string& line) override;

private:
    using Fields = std::vector<std::string>;
    using Table = std::vector<int>;

    std::string respond(const std::string& command, const Fields& fields);
    std::string crosspoint(const std::string& command, const Fields& fields);
    std::string setPerOutput(const std::string& command, const Fields& fields, Table& table, int last);
    static std::string list(const std::string& command, const Table& table);
    bool isOutput(int output) const;

    const std::string productName_;
    std::mutex mutex_;
    Table video_;
    Table audio_;
    // Per-output tables by their get and set commands.
    std::map<std::string, Table> tables_;
    int preset_ = 1;
};

} // namespace devsim

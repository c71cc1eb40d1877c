/*
 * Rebuilds lines from chunks cut at any point; the unfinished line and the discard state survive
 * between feed() calls, so each stream needs its own instance.
 */
#include "tools/devsim/LineSplitter.h"

namespace devsim {

LineSplitter::LineSplitter(std::size_t maxLineBytes)
    : maxLineBytes_(maxLineBytes)
{
}

void LineSplitter::feed(const char* data, std::size_t size, std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < size; ++i)
        take(data[i], lines);
}

void LineSplitter::take(char c, std::vector<std::string>& lines)
{
    if (c == '\n') {
        finishLine(lines);
        return;
    }
    if (discarding_)
        return;
    // Tested before appending, so a line of exactly the limit is kept; a '\r' counts too.
    if (partial_.size() >= maxLineBytes_) {
        partial_.clear();
        discarding_ = true;
        return;
    }
    partial_.push_back(c);
}

void LineSplitter::finishLine(std::vector<std::string>& lines)
{
    if (!discarding_) {
        if (!partial_.empty() && partial_.back() == '\r')
            partial_.pop_back();
        lines.push_back(partial_);
    }
    partial_.clear();
    discarding_ = false;
}

} // namespace devsim

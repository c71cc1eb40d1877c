#pragma once

// All a child process writes on its standard output until it closes it (or
// a minute passes without a byte).

#include "Platform/ChildProcess.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

inline std::string childOutput(const Platform::ChildProcess& child)
{
    std::string said;
    char buffer[256];
    for (;;) {
        pollfd watched {child.output(), POLLIN, 0};
        if (::poll(&watched, 1, 60000) <= 0)
            return said;
        const ssize_t got = ::read(child.output(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return said;
        said.append(buffer, std::size_t(got));
    }
}

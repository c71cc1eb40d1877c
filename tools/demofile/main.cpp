// demofile <output path>: writes the demo controller file. Silent on success;
// exit code 1 with a message on standard error otherwise.

#include "tools/demofile/DemoProject.h"

#include <exception>
#include <iostream>

namespace {

void reportFailure(const char* path, int code)
{
    std::cerr << "demofile: cannot write " << path;
    if (code != -1)
        std::cerr << " (error code " << code << ")";
    std::cerr << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: demofile <output path>\n";
        return 1;
    }
    try {
        int code = -1;
        if (!DemoProject::writeControllerFile(argv[1], code)) {
            reportFailure(argv[1], code);
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "demofile: cannot write " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}

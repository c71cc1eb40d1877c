// demofile <output path>: writes the demo controller file. Silent on success;
// exit code 1 with a message on standard error otherwise.
// demofile --devices: prints, one line per device of the demo, the device
// simulator's arguments that play it (no argument holds a space).

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

void reportFailure(const char* path, int code)
{
    std::cerr << "demofile: cannot write " << path;
    if (code != -1)
        std::cerr << " (error code " << code << ")";
    std::cerr << "\n";
}

void printLine(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i)
        std::cout << (i == 0 ? "" : " ") << arguments[i];
    std::cout << "\n";
}

void printDevices()
{
    for (const std::vector<std::string>& arguments : DemoDevices::everyDevsimArguments())
        printLine(arguments);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: demofile <output path> | demofile --devices\n";
        return 1;
    }
    if (std::string(argv[1]) == "--devices") {
        printDevices();
        return 0;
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

// demofile [--] <output path>: writes the demo controller file. Silent on
// success; exit code 1 with a message on standard error when the file
// cannot be written.
// demofile --devices: prints, one line per device of the demo, the device
// simulator's arguments that play it (no argument holds a space).
// demofile --help (-h): prints this use. An option it does not know, or a
// command line of another shape, is refused with its use on standard error
// and exit code 2, as the project's other programs refuse theirs; a path
// that starts with '-' follows "--".

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <getopt.h>

namespace {

constexpr int kRefusedExitCode = 2;

const char* const kUsage = "usage: demofile [--] <output path> | demofile --devices | demofile --help\n";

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

int writeFile(const char* path)
{
    try {
        int code = -1;
        if (!DemoProject::writeControllerFile(path, code)) {
            reportFailure(path, code);
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "demofile: cannot write " << path << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    enum Option { Help = 'h', Devices = 'd' };
    const option options[] = {
        {"help", no_argument, nullptr, Help}, {"devices", no_argument, nullptr, Devices}, {nullptr, 0, nullptr, 0}};
    bool devices = false;
    // "+": options end at the first argument that is none, as "--" ends them.
    for (int chosen; (chosen = ::getopt_long(argc, argv, "+h", options, nullptr)) != -1;) {
        switch (chosen) {
        case Help:
            std::cout << kUsage;
            return 0;
        case Devices:
            devices = true;
            break;
        default:
            // getopt_long has said which option it does not know.
            std::cerr << kUsage;
            return kRefusedExitCode;
        }
    }
    const int paths = argc - optind;
    if (devices && paths == 0) {
        printDevices();
        return 0;
    }
    if (devices || paths != 1) {
        std::cerr << kUsage;
        return kRefusedExitCode;
    }
    return writeFile(argv[optind]);
}

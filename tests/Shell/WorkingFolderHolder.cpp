// working_folder_holder ROOT DOCUMENT: takes a working folder for DOCUMENT
// under ROOT, says "ready" on standard output and holds it until standard
// input closes or the process is killed.
#include "View/Documents/WorkingFolders.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    WorkingFolders folders(argv[1]);
    if (!folders.replaceOwn(argv[2]))
        return 1;
    std::cout << folders.ownName() << "\nready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

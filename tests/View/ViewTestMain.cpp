// The view tests run inside one QZCApplication on the offscreen platform,
// with the settings and data folders redirected into a private temporary
// folder so that no test touches the user's files.
#include "tests/Support/KioskTestMain.h"

int main(int argc, char** argv)
{
    return runTestsInKioskApplication(argc, argv);
}

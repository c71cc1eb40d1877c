#pragma once

#include <sys/types.h>

#include <string>

// The helper's probe of its own confinement (--probe-confinement PATH), for
// the tests: once confined, it tries from the thread that decodes each
// call a picture's exploit would want, against PATH (a file of the test's)
// and against its parent (the test's own process), and prints one line per
// call: its name and the errno it was refused with, or "done" when it was
// not refused; before them, whether it runs on the pool's thread ("thread
// pool"), how many variables its environment holds ("environment N") and
// how many folders Qt searched for plugins while it warmed up ("plugin
// folders N").
// Then it decodes each warm-up picture under the filter
// ("decode FORMAT CHECK"), and on x86-64 ends with an x32 call, which the
// filter answers by killing the process.
class ConfinementProbe
{
public:
    // Read while files can still be opened: the parent, and a pidfd of it
    // to signal through.
    explicit ConfinementProbe(std::string path);

    // Runs the table on the calling thread (the decoding thread) and
    // writes the lines to standard output.
    void run() const;

    // The x32 call (x86-64; nothing elsewhere), after run()'s lines.
    static void callOfAnotherAbi();

private:
    std::string m_path;
    pid_t m_parent;
    int m_parentDescriptor;
};

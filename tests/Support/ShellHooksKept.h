#pragma once

#include "View/Utility/System/ShellHooks.h"

// Keeps the shell's hooks as they were when it was made and puts every one
// of them back when it goes, however the test ends. The hooks belong to the
// whole process (the application object installs `mainWindowShown`, a test
// program's start may install others): a test that sets some makes one of
// these first, so that it neither leaves its own hooks, which may hold
// references to its locals, to the tests after it, nor wipes what the
// program installed.
class ShellHooksKept
{
public:
    ShellHooksKept()
        : m_kept(ShellHooks::instance())
    {
    }
    ~ShellHooksKept() { ShellHooks::instance() = m_kept; }
    ShellHooksKept(const ShellHooksKept&) = delete;
    ShellHooksKept& operator=(const ShellHooksKept&) = delete;

private:
    ShellHooks m_kept;
};

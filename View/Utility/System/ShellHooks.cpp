/*
 * Creates the one shared set of hooks at first use.
 */
#include "View/Utility/System/ShellHooks.h"

ShellHooks& ShellHooks::instance()
{
    static ShellHooks hooks;
    return hooks;
}

/*
 * Gives callers one shared ShellHooks object, created at the first call.
 */
#include "View/Utility/ShellHooks.h"

ShellHooks& ShellHooks::instance()
{
    static ShellHooks hooks;
    return hooks;
}

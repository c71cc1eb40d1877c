/*
 * Registers the type on the first call; later calls return the id kept in a local static.
 */
#include "View/Widgets/StdStringMetaType.h"

int StdStringMetaType::registerType()
{
    static const int id = qRegisterMetaType<std::string>("std::string");
    return id;
}

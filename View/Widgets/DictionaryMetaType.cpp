/*
 * Registers through a function-local static, so later calls return the stored id.
 */
#include "View/Widgets/DictionaryMetaType.h"

int DictionaryMetaType::registerType()
{
    static const int id = qRegisterMetaType<DictionaryType>("DictionaryType");
    return id;
}

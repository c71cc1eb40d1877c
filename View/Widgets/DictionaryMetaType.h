#pragma once

#include "Model/DictionaryType.h"

#include <QMetaType>

Q_DECLARE_METATYPE(DictionaryType)

// Registers DictionaryType with the Qt meta-type system under the name
// "DictionaryType", so that queued signal and slot calls carry copies of
// property dictionaries between threads. Safe to call more than once.
class DictionaryMetaType
{
public:
    static int registerType();
};

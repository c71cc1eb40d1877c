#pragma once

#include <QMetaType>

#include <string>

Q_DECLARE_METATYPE(std::string)

// Registers std::string with the Qt meta-type system under the name
// "std::string", so that queued slot calls carry UTF-8 texts between
// threads. Safe to call more than once.
class StdStringMetaType
{
public:
    static int registerType();
};

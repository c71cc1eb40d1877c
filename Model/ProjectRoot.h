#pragma once

#include "Model/ProjectConfig.h"
#include "Model/SchemaRecord.h"

#include <memory>

// The root of an open project. Read from a "Root" element; written as
// "Root" holding "Config".
class ProjectRoot : public SchemaRecord<ProjectRoot>
{
public:
    Owned<ProjectConfig> Config = makeOwned<ProjectConfig>();

    // Adds "Root" to `parent` and writes the whole project into it.
    void write(Tree& parent) const;

    static const XmlSchema<ProjectRoot>& schema();
};

/*
 * Writes the project as Root holding Config, and adds nothing at all when Config is null.
 */
#include "Model/ProjectRoot.h"

void ProjectRoot::write(Tree& parent) const
{
    if (Config)
        Config->write(addElement(addElement(parent, "Root"), "Config"));
}

const XmlSchema<ProjectRoot>& ProjectRoot::schema()
{
    static const XmlSchema<ProjectRoot> schema = XmlSchema<ProjectRoot>().object("Config", &ProjectRoot::Config);
    return schema;
}

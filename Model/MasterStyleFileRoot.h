#pragma once

#include "Model/BaseXML.h"
#include "Model/ImagesInfo.h"
#include "Model/MasterStyleInfo.h"
#include "Model/Owned.h"

#include <cstdint>
#include <string>

template <class T>
class XmlSchema;

// The content of a style file: its format version and kind, the master style
// and the images its widgets use. It is read from the document's first
// element ("Root").
class MasterStyleFileRoot : public BaseXML
{
public:
    std::int32_t FileFormatVersion = 0;
    std::string Application; // the file kind's identifying text
    Owned<MasterStyleInfo> MasterStyle = makeOwned<MasterStyleInfo>();
    Owned<ImagesInfo> Images = makeOwned<ImagesInfo>();

    // "Config" needs both its "FileFormatVersion" attribute and its
    // "Application" child: a missing one raises
    // boost::property_tree::ptree_bad_path, a version that is not a number
    // BadCast.
    void readChild(const Entry& child) override;
    // Adds "Root" to the document node, holding "Config", then the master
    // style and the images when present.
    void write(Tree& document) const;

    static const XmlSchema<MasterStyleFileRoot>& schema();
};

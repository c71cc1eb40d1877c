#pragma once

#include "Model/RemoteLists/RcslComponent.h"
#include "Model/RemoteLists/RcslData.h"
#include "Model/RemoteLists/RcslDevice.h"
#include "Model/RemoteLists/RcslLink.h"
#include "Model/RemoteLists/RcslParameter.h"
#include "Model/RemoteLists/RcslRoot.h"

#include <string>
#include <vector>

// A touch-panel file's "RemoteControlList" element has the vocabulary of the
// project model's remote-control lists, so it is read by the same records.
namespace QZTExport {

using RcslRoot = ::RcslRoot;
using RcslDevice = ::RcslDevice;
using RcslData = ::RcslData;
using RcslComponent = ::RcslComponent;
using RcslParameter = ::RcslParameter;
using RcslLink = ::RcslLink;

// A component name in two parts: one part alone is the first; two parts
// split at "_"; three or more give all but the last joined with "_" and the
// last ("A_B_C" gives "A_B" and "C").
inline std::vector<std::string> splitComponentName(const std::string& name)
{
    return RcslComponent::splitByUnderscore(name);
}

} // namespace QZTExport

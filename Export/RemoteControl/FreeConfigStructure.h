#pragma once

#include "Export/RemoteControl/FCListInfo.h"
#include "Export/RemoteControl/FCParamWidgets.h"
#include "Export/RemoteControl/FCPlayInfo.h"
#include "Export/RemoteControl/FCPresets.h"
#include "Export/RemoteControl/FCSdOneshot.h"
#include "Export/RemoteControl/FCSnapshots.h"
#include "Export/RemoteControl/FCTransport.h"
#include "Export/RemoteControl/RcslRecords.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// The remote-control list of a device sorted into the selection lists of
// the free-configuration widgets: items fit for switches, for levels, for
// values, for meters, all items, and the snapshots.
class FreeConfigStructure
{
public:
    virtual ~FreeConfigStructure() = default;

    // Fills the lists from a remote-control list, entries in document
    // order: parameters by their parameter type, level meters with the
    // channel count of their component type, link groups by their link type,
    // snapshots and snapshot groups to the snapshots.
    void build(const RcslRoot& root);

    // The path of an item in the list of a kind: 0 and 1 switches, 2 levels,
    // 4 snapshots, 6 and 15 values, 7 meters, 16 the complete list; "" for
    // any other kind.
    std::string memberPath(int kind, std::int32_t index) const;

    FCParamWidgets switchList;
    FCParamWidgets levelList;
    FCParamWidgets valueList;
    FCParamWidgets meterList;
    FCParamWidgets completeList;
    FCSnapshots snapshots;
    FCPresets presets;
    FCTransport transport;
    FCPlayInfo playInfo;
    FCListInfo listInfo;
    FCSdOneshot sdOneshot;
    std::string model;
    std::int32_t unitId = 0;

private:
    void addParameter(const RcslData& data);
    void addLevelMeter(const RcslData& data);
    void addLinkGroup(const RcslData& data);
};

} // namespace QZTExport

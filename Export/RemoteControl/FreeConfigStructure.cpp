/*
 * Sorts the entries of a remote-control list into selection lists that overlap, so one entry may
 * land in several. build() picks a handler by function code, and the handler picks the target
 * lists by the entry's type. Everything is appended in document order and nothing is cleared
 * first, so build() belongs on a fresh object; memberPath() then answers from the filled lists.
 */
#include "Export/RemoteControl/FreeConfigStructure.h"

#include <charconv>
#include <vector>
#include <regex>

namespace QZTExport {

namespace {

// These values are matched against the func number of the stored entries, so they must not be
// renumbered.
enum Function { Parameter = 0, LevelMeter = 1, LinkGroup = 2, Snapshot = 3, SnapshotGroup = 4 };

} // namespace

void FreeConfigStructure::build(const RcslRoot& root)
{
    model = root.Device ? root.Device->model : std::string();
    unitId = root.getDeviceUnitId();
    for (const Owned<RcslData>& data : root.Data) {
        if (!data)
            continue;
        switch (data->func) {
        case Parameter:
            addParameter(*data);
            break;
        case LevelMeter:
            addLevelMeter(*data);
            break;
        case LinkGroup:
            addLinkGroup(*data);
            break;
        case Snapshot:
        // Groups share one list with single snapshots, so positions run across both kinds.
        case SnapshotGroup:
            snapshots.addMember(data->Name, data->no);
            break;
        default:
            break;
        }
    }
}

void FreeConfigStructure::addParameter(const RcslData& data)
{
    // The category text is also the grouping key: parameters with the same first name part and
    // component type fall into one category.
    const std::string category = data.getComponentNameFirstPart() + " ( " + data.getComponentType() + " )";
    const std::string name = data.getComponentNameSecondPart();
    std::vector<FCParamWidgets*> lists;
    switch (data.getParameterType()) {
    case 2: // Level
        lists = {&levelList, &valueList, &completeList};
        break;
    case 3: // On
        lists = {&switchList, &completeList};
        break;
    case 0: case 1: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
        lists = {&valueList, &completeList};
        break;
    case 11: // Mute Indicator
        lists = {&completeList};
        break;
    // An unlisted type leaves the target lists empty, so the parameter is dropped, even from the
    // complete list.
    default:
        break;
    }
    for (FCParamWidgets* list : lists)
        list->addCategoryMember(category, name, data.no);
}

void FreeConfigStructure::addLevelMeter(const RcslData& data)
{
    // The pattern needs two spaces after "Meter" and may match anywhere in the type: "Meter  8
    // Channel" gives 8. It is static so that it is compiled only once.
    static const std::regex channels("Meter  ([0-9]+) Channel");
    const std::string type = data.getComponentType();
    std::smatch match;
    if (!std::regex_search(type, match, channels))
        return;
    const std::string digits = match[1].str();
    std::int32_t channel = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), channel);
    // Digits too large for 32 bits, such as "99999999999", make the conversion fail, and the meter
    // is left out.
    if (error != std::errc() || end != digits.data() + digits.size())
        return;
    const std::string name = data.getComponentNameFirstPart() + " ( " + type + " )";
    meterList.addMeterMember(name, data.no, channel);
    completeList.addMeterMember(name, data.no, channel);
}

void FreeConfigStructure::addLinkGroup(const RcslData& data)
{
    std::vector<FCParamWidgets*> lists;
    switch (data.getLinkType()) {
    case 0: case 1: // HA Gain, Gain
        lists = {&valueList, &completeList};
        break;
    case 2: case 3: // Level +10dB, Level 0dB
        lists = {&valueList, &levelList, &completeList};
        break;
    case 4: // On
        lists = {&switchList, &completeList};
        break;
    default:
        break;
    }
    // Link groups have no component to be grouped under, so they become plain members.
    for (FCParamWidgets* list : lists)
        list->addMember(data.getLinkName(), data.no);
}

std::string FreeConfigStructure::memberPath(int kind, std::int32_t index) const
{
    switch (kind) {
    case 0: case 1:
        return switchList.memberPath(index);
    case 2:
        return levelList.memberPath(index);
    // Snapshot paths are a single position such as "3", without the slashes of the other lists.
    case 4:
        return snapshots.memberPath(index);
    case 6: case 15:
        return valueList.memberPath(index);
    case 7:
        return meterList.memberPath(index);
    case 16:
        return completeList.memberPath(index);
    default:
        return std::string();
    }
}

} // namespace QZTExport

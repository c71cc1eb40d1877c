#pragma once

#include "DeviceSpec/ParamQuery.h"

#include <string>
#include <utility>
#include <vector>

// Reads the drop payload that the design tools put on a drag of device
// parameters, meters, presets, snapshots, snapshot groups or link masters:
// JSON whose "source" object names the tool ("application"), the kind
// ("type": "widget") and the dragged entries ("widget", an array). Entries
// without a "device" member are skipped; the others are numbered from 1.
//
// Every operation parses the whole text anew and keeps no state, so it may
// run on any thread. Empty or unparsable text, a missing member, a member of
// another JSON type and an entry number outside 1..getWidgetCount give the
// empty result ("-1" for getX and getY); nothing is ever reported.
class DragAndDropParser
{
public:
    using TextPairs = std::vector<std::pair<std::string, std::string>>;

    DragAndDropParser() = delete;

    static bool isValidData(const std::string& text);
    static std::string getApplication(const std::string& text);
    static std::string getSourceType(const std::string& text);
    static int getWidgetCount(const std::string& text);
    // "meter", "parameter", "preset", "snapshot", "snapshotgroup",
    // "linkmaster" or empty.
    static std::string getWidgetType(const std::string& text, int n);

    static std::string getModel(const std::string& text, int n);
    static std::string getIdentifier(const std::string& text, int n);
    static std::string getCategory(const std::string& text, int n);
    static std::string getComponentId(const std::string& text, int n);
    static std::string getComponentLabel(const std::string& text, int n);
    static std::string getElementNo(const std::string& text, int n);
    static std::string getParamNo(const std::string& text, int n);
    static std::string getParamName(const std::string& text, int n);
    static std::string getAddress(const std::string& text, int n);
    static std::string getMeterId(const std::string& text, int n);
    static std::string getPresetNo(const std::string& text, int n);
    static std::string getSnapshotNo(const std::string& text, int n);
    static std::string getSnapshotName(const std::string& text, int n);
    static std::string getSnapshotParameterSetId(const std::string& text, int n);
    static std::string getSnapshotGroupNo(const std::string& text, int n);
    static std::string getLinkId(const std::string& text, int n);
    static std::string getLinkName(const std::string& text, int n);
    static std::string getLinkType(const std::string& text, int n);
    // The meter id before and after its last "_" (the whole id without one).
    static std::string getMeterIdPrefix(const std::string& text, int n);
    static std::string getMeterIdSuffix(const std::string& text, int n);
    static std::string getX(const std::string& text, int n);
    static std::string getY(const std::string& text, int n);
    // Appends (snapshot group id, name) pairs.
    static void getSnapshotGroupList(TextPairs& list, const std::string& text, int n);
    // The snapshot group that the entry's "no" selects; outputs untouched
    // when none is.
    static void getSnapshotGroup(std::string& id, std::string& name, const std::string& text, int n);

    // The parameter identifier, for the component-addressed mixing engine
    // (ZGN), the component-addressed matrix processor (QJW) and every other
    // model.
    static std::string getParamIdentifierZGN(const std::string& text, int n);
    static std::string getParamIdentifierQJW(const std::string& text, int n);
    static std::string getParamIdentifier(const std::string& text, int n);

    // Writes the fifteen parser keys of entry n into the query.
    static void fillParserKeys(ParamQuery& query, const std::string& text, int n);
};

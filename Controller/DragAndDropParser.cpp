/*
 * Picks single texts out of the JSON of a dropped payload and builds parameter identifiers from
 * them. sourceOf parses the text, devicesOf finds the device objects of entry n, and
 * firstItemMember or firstDeviceMember takes one member from them. The type that getWidgetType
 * finds is also the name of the array that getCategory and its neighbours search, and it steers
 * getX and the identifier builders. Nothing parsed is kept between calls, so fillParserKeys, which
 * gathers the results into a query, parses the same text many times.
 */
#include "Controller/DragAndDropParser.h"

#include "Controller/DecimalText.h"
#include "Controller/JsonDocumentReader.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <array>

namespace {

// The order counts: when one device object has several of these members, the first kind listed
// here is its type. The names must equal the payload's array members, because getWidgetType's
// result is used to look them up.
const std::array<const char*, 6> kKinds{"meter", "parameter", "preset", "snapshot", "snapshotgroup", "linkmaster"};

QJsonObject sourceOf(const std::string& text)
{
    if (text.empty())
        return QJsonObject();
    // The reader gives a null document for broken JSON and for an object that names a key twice;
    // its object() is empty, so the callers then see a payload without entries.
    const QJsonDocument document = JsonDocumentReader::read(QByteArray::fromStdString(text));
    return document.object().value("source").toObject();
}

std::string textOf(const QJsonValue& value)
{
    // Numbers are not converted: a member written as "3" gives 3, while a bare 3 gives the empty
    // text.
    return value.isString() ? value.toString().toStdString() : std::string();
}

// The device objects of entry n (counted among the elements that have a
// "device" member); empty when there is no such entry.
QJsonArray devicesOf(const std::string& text, int n)
{
    int counter = 0;
    for (const QJsonValue& element : sourceOf(text).value("widget").toArray()) {
        const QJsonObject entry = element.toObject();
        if (!entry.contains("device"))
            continue;
        // Counting up before comparing makes the first entry number 1, so 0 or a negative n
        // matches nothing. With three elements of which the second has no device, n = 2 gives the
        // third.
        if (++counter == n)
            return entry.value("device").toArray();
    }
    return QJsonArray();
}

// The first-item rule: the member of the first item of each device object's
// member array, in device order, until one gives a text that is not empty.
std::string firstItemMember(const std::string& text, int n, const std::string& arrayName, const char* member,
                            std::string result = std::string())
{
    if (arrayName.empty())
        return result;
    for (const QJsonValue& device : devicesOf(text, n)) {
        const QJsonArray items = device.toObject().value(QString::fromStdString(arrayName)).toArray();
        // An empty text replaces the result too, which lets the loop go on: if the first device
        // gives "" and the second "Input", the result is "Input".
        if (!items.isEmpty())
            result = textOf(items.first().toObject().value(member));
        if (!result.empty())
            break;
    }
    return result;
}

std::string firstDeviceMember(const std::string& text, int n, const char* member)
{
    const QJsonArray devices = devicesOf(text, n);
    return devices.isEmpty() ? std::string() : textOf(devices.first().toObject().value(member));
}

// The text followed by "/", or nothing for an empty text.
std::string withSlash(const std::string& part)
{
    return part.empty() ? std::string() : part + "/";
}

} // namespace

bool DragAndDropParser::isValidData(const std::string& text)
{
    const std::string application = getApplication(text);
    return (application == "QRVEditor" || application == "DEZirode") && getSourceType(text) == "widget";
}

std::string DragAndDropParser::getApplication(const std::string& text)
{
    return textOf(sourceOf(text).value("application"));
}

std::string DragAndDropParser::getSourceType(const std::string& text)
{
    return textOf(sourceOf(text).value("type"));
}

int DragAndDropParser::getWidgetCount(const std::string& text)
{
    int count = 0;
    // The same "device" test as in devicesOf, so the numbers 1 to this count are the ones
    // devicesOf can find.
    for (const QJsonValue& element : sourceOf(text).value("widget").toArray())
        count += element.toObject().contains("device") ? 1 : 0;
    return count;
}

std::string DragAndDropParser::getWidgetType(const std::string& text, int n)
{
    std::string type;
    for (const QJsonValue& device : devicesOf(text, n)) {
        const QJsonObject object = device.toObject();
        for (const char* kind : kKinds) {
            if (object.contains(kind)) {
                type = kind;
                // This leaves only the loop over the kinds. The next device is still examined, so
                // with a meter device followed by a parameter device the type is parameter.
                break;
            }
        }
    }
    return type;
}

std::string DragAndDropParser::getModel(const std::string& text, int n)
{
    return firstDeviceMember(text, n, "model");
}

std::string DragAndDropParser::getIdentifier(const std::string& text, int n)
{
    return firstDeviceMember(text, n, "identifier");
}

std::string DragAndDropParser::getCategory(const std::string& text, int n)
{
    return firstItemMember(text, n, getWidgetType(text, n), "category");
}

std::string DragAndDropParser::getComponentId(const std::string& text, int n)
{
    return firstItemMember(text, n, getWidgetType(text, n), "componentid");
}

std::string DragAndDropParser::getComponentLabel(const std::string& text, int n)
{
    return firstItemMember(text, n, getWidgetType(text, n), "componentlabel");
}

std::string DragAndDropParser::getElementNo(const std::string& text, int n)
{
    return firstItemMember(text, n, "parameter", "elementno");
}

std::string DragAndDropParser::getParamNo(const std::string& text, int n)
{
    return firstItemMember(text, n, "parameter", "paramno");
}

std::string DragAndDropParser::getParamName(const std::string& text, int n)
{
    return firstItemMember(text, n, "parameter", "paramname");
}

std::string DragAndDropParser::getAddress(const std::string& text, int n)
{
    return firstItemMember(text, n, "parameter", "address");
}

std::string DragAndDropParser::getMeterId(const std::string& text, int n)
{
    return firstItemMember(text, n, "meter", "meterid");
}

std::string DragAndDropParser::getPresetNo(const std::string& text, int n)
{
    return firstItemMember(text, n, "preset", "no");
}

std::string DragAndDropParser::getSnapshotNo(const std::string& text, int n)
{
    return firstItemMember(text, n, "snapshot", "no");
}

std::string DragAndDropParser::getSnapshotName(const std::string& text, int n)
{
    return firstItemMember(text, n, "snapshot", "name");
}

std::string DragAndDropParser::getSnapshotParameterSetId(const std::string& text, int n)
{
    return firstItemMember(text, n, "snapshot", "parametersetid");
}

std::string DragAndDropParser::getSnapshotGroupNo(const std::string& text, int n)
{
    return firstItemMember(text, n, "snapshotgroup", "no");
}

std::string DragAndDropParser::getLinkId(const std::string& text, int n)
{
    return firstItemMember(text, n, "linkmaster", "linkid");
}

std::string DragAndDropParser::getLinkName(const std::string& text, int n)
{
    return firstItemMember(text, n, "linkmaster", "name");
}

std::string DragAndDropParser::getLinkType(const std::string& text, int n)
{
    return firstItemMember(text, n, "linkmaster", "linktype");
}

std::string DragAndDropParser::getMeterIdPrefix(const std::string& text, int n)
{
    const std::string id = getMeterId(text, n);
    // Splitting at the last underscore keeps earlier ones in the prefix: "in_level_3" gives
    // "in_level" here and "3" from getMeterIdSuffix.
    const std::size_t last = id.rfind('_');
    return last == std::string::npos ? id : id.substr(0, last);
}

std::string DragAndDropParser::getMeterIdSuffix(const std::string& text, int n)
{
    const std::string id = getMeterId(text, n);
    const std::size_t last = id.rfind('_');
    return last == std::string::npos ? id : id.substr(last + 1);
}

std::string DragAndDropParser::getX(const std::string& text, int n)
{
    const std::string type = getWidgetType(text, n);
    // The identifier builders use only the prefix of a meter id, so the suffix is handed on here:
    // "level_3" gives x 3.
    if (type == "meter")
        return getMeterIdSuffix(text, n);
    if (type == "preset")
        return getPresetNo(text, n);
    if (type == "snapshot")
        return getSnapshotNo(text, n);
    if (type == "snapshotgroup")
        return "0";
    if (type == "linkmaster")
        return getLinkId(text, n);
    if (type == "parameter")
        return firstItemMember(text, n, "parameter", "x", "-1");
    return "-1";
}

std::string DragAndDropParser::getY(const std::string& text, int n)
{
    // Unlike getX this does not branch on the type: the default stands when the entry does not
    // exist or its first device has no parameter items.
    return firstItemMember(text, n, "parameter", "y", "-1");
}

void DragAndDropParser::getSnapshotGroupList(TextPairs& list, const std::string& text, int n)
{
    for (const QJsonValue& device : devicesOf(text, n)) {
        const QJsonArray groups = device.toObject().value("snapshotgroup").toArray();
        const QJsonArray entries = groups.isEmpty() ? QJsonArray() : groups.first().toObject().value("list").toArray();
        for (const QJsonValue& entry : entries) {
            const QJsonObject group = entry.toObject();
            // An element without these members still adds a pair of empty texts, so positions in
            // the list stay those of the payload, which getSnapshotGroup relies on.
            list.emplace_back(textOf(group.value("snapshotgroupid")), textOf(group.value("name")));
        }
        // Pairs the caller already had in the list also end the search after the first device, so
        // pass an empty list to have later devices searched.
        if (!list.empty())
            break;
    }
}

void DragAndDropParser::getSnapshotGroup(std::string& id, std::string& name, const std::string& text, int n)
{
    const std::string numberText = getSnapshotGroupNo(text, n);
    // leadingDecimal reads an empty text as 0, which would select the first group, so a missing
    // number has to stop here.
    if (numberText.empty())
        return;
    // A number that does not fit selects nothing.
    const std::optional<std::int32_t> number = leadingDecimal(numberText);
    if (!number || *number < 0)
        return;
    TextPairs list;
    getSnapshotGroupList(list, text, n);
    // The number is a position counted from 0: with two groups, "1" selects the second and "2"
    // none.
    if (static_cast<std::size_t>(*number) >= list.size())
        return;
    id = list[static_cast<std::size_t>(*number)].first;
    name = list[static_cast<std::size_t>(*number)].second;
}

std::string DragAndDropParser::getParamIdentifierZGN(const std::string& text, int n)
{
    const std::string type = getWidgetType(text, n);
    const std::string category = getCategory(text, n);
    if (type == "parameter") {
        const std::string paramName = getParamName(text, n);
        return category.empty() || paramName.empty() ? std::string() : category + "/" + paramName;
    }
    if (type == "meter")
        return category.empty() ? std::string() : category + "/" + getMeterIdPrefix(text, n);
    if (type == "snapshot")
        return "snapshot";
    return std::string();
}

std::string DragAndDropParser::getParamIdentifierQJW(const std::string& text, int n)
{
    const std::string type = getWidgetType(text, n);
    const std::string category = getCategory(text, n);
    // This form addresses by number, not by name: category "Mixer", element "2" and parameter "5"
    // give "Mixer/2/5".
    if (type == "parameter")
        return category.empty() ? std::string()
                                : category + "/" + getElementNo(text, n) + "/" + getParamNo(text, n);
    if (type == "meter")
        return category.empty() ? std::string() : category + "/" + getMeterIdPrefix(text, n);
    if (type == "preset" || type == "snapshot" || type == "snapshotgroup")
        return type;
    if (type == "linkmaster")
        return "linkmaster_" + getLinkType(text, n);
    return std::string();
}

std::string DragAndDropParser::getParamIdentifier(const std::string& text, int n)
{
    const std::string type = getWidgetType(text, n);
    // withSlash drops the slash of a missing part: component "10", element "2" and parameter "5"
    // give "10/2/5", and without the element "10/5". An entry that carries only an address gives
    // that address alone.
    if (type == "parameter")
        return withSlash(getComponentId(text, n)) + withSlash(getElementNo(text, n)) + getParamNo(text, n)
               + getAddress(text, n);
    if (type == "meter") {
        const std::string prefix = getMeterIdPrefix(text, n);
        // Without this test a missing meter id would leave a bare component id and slash.
        // Component "10" with meter id "level_3" gives "10/level".
        return prefix.empty() ? std::string() : withSlash(getComponentId(text, n)) + prefix;
    }
    if (type == "preset" || type == "snapshotgroup")
        return type;
    return std::string();
}

void DragAndDropParser::fillParserKeys(ParamQuery& query, const std::string& text, int n)
{
    // getSnapshotGroup leaves these untouched when it selects nothing, and their keys are then
    // written as empty texts.
    std::string groupId;
    std::string groupName;
    getSnapshotGroup(groupId, groupName, text, n);
    // Each key is assigned even when its text is empty, so a query filled for one entry and then
    // for another keeps none of the first entry's values under these keys.
    query["KeyParserWidgetType"] = getWidgetType(text, n);
    query["KeyParserDeviceUnitID"] = getIdentifier(text, n);
    query["KeyParserCategory"] = getCategory(text, n);
    query["KeyParserCompLabel"] = getComponentLabel(text, n);
    query["KeyParserCompId"] = getComponentId(text, n);
    query["KeyParserXdata"] = getX(text, n);
    query["KeyParserYdata"] = getY(text, n);
    query["KeyParserMtrId"] = getMeterId(text, n);
    query["KeyParserSnapPrmId"] = getSnapshotParameterSetId(text, n);
    query["KeyParserSnapName"] = getSnapshotName(text, n);
    query["KeyParserSnapGroupId"] = groupId;
    query["KeyParserSnapGroupName"] = groupName;
    query["KeyParserMasterLinkName"] = getLinkName(text, n);
    query["KeyParserMasterLinkId"] = getLinkId(text, n);
    query["KeyParserMasterLinkType"] = getLinkType(text, n);
}

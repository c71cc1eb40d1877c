/*
 * Answers questions about parameters, nodes and models by packing the arguments into a ParamQuery,
 * handing it to the CExtract behind m_extract and converting what comes back. The value methods
 * fetch the raw and display lists of one parameter and pair them by position through ValueLists.
 * The channel methods gather an axis into an AxisChannels record, which label listing, key
 * building and node descriptions share. Key building goes from a selection by channel name,
 * through selectChannel for x and then y, to a query with "x" and "y" filled in. The pointer is
 * set once in the constructor, so calls need no particular order.
 */
#include "DeviceSpec/SubController.h"

#include "DeviceSpec/AutoIdRange.h"
#include "DeviceSpec/IntegerText.h"
#include "DeviceSpec/ValueLists.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

using Device::CoefficientMap;
using Device::IntegerList;
using Device::PropertyTree;
using Device::TextList;
using Device::ValueLists;

namespace {

const char* const kAxisKeys[] = {"x", "y"};

// The same text serves two purposes: as the value of "channel" it names the axis a query is about,
// and as a member name it holds the channel chosen on that axis.
const char* axisKey(bool isX)
{
    return isX ? kAxisKeys[0] : kAxisKeys[1];
}

// The class names of the protocol families, in family-number order.
const std::array<const char*, 18>& protocolFamilies()
{
    // The position in this array is the number getProtocolFamily() returns, from 0 for "QRV" to 17
    // for "JANTEA". Inserting, removing or reordering a name renumbers the families after it, so a
    // new one belongs at the end, with the array size raised in both places.
    static const std::array<const char*, 18> names = {"QRV", "QJW",  "XUQ", "DAZ", "JWJV", "ZUB",
                                                      "KXC", "KNC",  "VOV", "ZH",  "JVT",  "JHX",
                                                      "ZK",  "IDKS", "ZGN", "ZN",  "ZKWAP", "JANTEA"};
    return names;
}

// The value tables whose "on" is the device's 0.
const std::set<std::string>& invertedOnOffTables()
{
    static const std::set<std::string> names = {"On-Off(INV)", "AMP.Power"};
    return names;
}

// put() creates the child or overwrites the one already there. A dot in `path` would be taken as a
// level separator, so a member name with a dot needs another way in.
void putText(PropertyTree& tree, const char* path, const std::string& value)
{
    tree.put(path, value);
}

// An array child: elements with empty names.
PropertyTree textArray(const TextList& texts)
{
    // Boost's JSON writer takes a node whose children all have empty names for an array. push_back
    // keeps the order and any duplicates, so element 0 is the first text.
    PropertyTree array;
    for (const std::string& text : texts)
        array.push_back(PropertyTree::value_type(std::string(), PropertyTree(text)));
    return array;
}

} // namespace

SubController::SubController(const Device::CExtract& extract)
    : m_extract(&extract)
{
}

SubController::~SubController() = default;

// ---- Queries ----

ParamQuery SubController::modelQuery(const std::string& model)
{
    // This and the two builders below fix the member names by which a query addresses its target.
    // The space in "param key" belongs to the name, and a caller that passes its own query to
    // stripInputUnit() has to spell it the same way.
    return ParamQuery{{"model", model}};
}

ParamQuery SubController::keyQuery(const std::string& model, const std::string& paramKey)
{
    return ParamQuery{{"model", model}, {"param key", paramKey}};
}

ParamQuery SubController::nodeQuery(const std::string& model, const std::string& node)
{
    return ParamQuery{{"model", model}, {"node", node}};
}

// Takes the query by value, so the caller's own query stays without "channel" and can be reused
// for the other axis.
ParamQuery SubController::withAxis(ParamQuery query, bool isX)
{
    query["channel"] = std::string(axisKey(isX));
    return query;
}

// ---- Parameters and their tables ----

std::string SubController::getName(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getName(keyQuery(model, paramKey));
}

std::string SubController::getNameByNode(const std::string& model, const std::string& node) const
{
    return m_extract->getName(nodeQuery(model, node));
}

std::string SubController::getBehavior(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getBehavior(keyQuery(model, paramKey));
}

std::string SubController::getBehaviorByNode(const std::string& model, const std::string& node) const
{
    return m_extract->getBehavior(nodeQuery(model, node));
}

std::string SubController::getCommForm(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getCommForm(keyQuery(model, paramKey));
}

std::string SubController::getCommFormByNode(const std::string& model, const std::string& node) const
{
    return m_extract->getCommForm(nodeQuery(model, node));
}

std::string SubController::getAspect(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getAspect(keyQuery(model, paramKey));
}

bool SubController::isReadOnly(const std::string& model, const std::string& paramKey) const
{
    return m_extract->isReadOnly(keyQuery(model, paramKey));
}

std::string SubController::getTableName(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getTableName(keyQuery(model, paramKey));
}

std::string SubController::getTableNameByNode(const std::string& model, const std::string& node) const
{
    return m_extract->getTableName(nodeQuery(model, node));
}

std::string SubController::getTableMeans(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getTableMeans(keyQuery(model, paramKey));
}

std::string SubController::getTableMeansByNode(const std::string& model, const std::string& node) const
{
    return m_extract->getTableMeans(nodeQuery(model, node));
}

std::string SubController::getInputUnit(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getInputUnit(keyQuery(model, paramKey));
}

char SubController::getInputSiPrefix(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getInputSiPrefix(keyQuery(model, paramKey));
}

std::string SubController::translateValue(const std::string& model, const std::string& paramKey,
                                          const std::string& text) const
{
    ParamQuery query = keyQuery(model, paramKey);
    query["value"] = text;
    return m_extract->translateValue(query);
}

void SubController::getScaleMap(CoefficientMap& scale, const std::string& model, const std::string& paramKey,
                                const std::string& level) const
{
    ParamQuery query = keyQuery(model, paramKey);
    query["level"] = level;
    scale = m_extract->getScaleMap(query);
}

void SubController::getSourceWidgetProperties(ParamQuery& properties, const std::string& model,
                                              const std::string& paramKey) const
{
    m_extract->getSourceWidgetProperties(properties, keyQuery(model, paramKey));
}

// Hands on the front end's reference without a copy, so the list must not be used after the front
// end is gone. The same holds for the display lists below.
const IntegerList& SubController::getContactValues(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getContactValues(keyQuery(model, paramKey));
}

const TextList& SubController::getPhysicalValues(const std::string& model, const std::string& paramKey) const
{
    return m_extract->getPhysicalValues(keyQuery(model, paramKey));
}

const TextList& SubController::getPhysicalValuesByNode(const std::string& model, const std::string& node) const
{
    return m_extract->getPhysicalValues(nodeQuery(model, node));
}

std::string SubController::getCommandAddress(const std::string& model, const std::string& paramKey) const
{
    const ParamQuery query = keyQuery(model, paramKey);
    const std::string address = m_extract->getAddress(query);
    const std::string commForm = m_extract->getCommForm(query);
    // The comm-form is compared exactly, case included. For an address "A/1", "Meter" gives
    // "@SCPMTR:A/1 %x" and "Recall" gives "@PRESET:A/1". The " %x" is appended as plain
    // characters; nothing is formatted here.
    if (commForm == "Meter")
        return "@SCPMTR:" + address + " %x";
    if (commForm == "Recall")
        return "@PRESET:" + address;
    if (commForm == "Recall_ex" || commForm == "Store_ex" || commForm == "Recallt_ex")
        return "@SCENE:" + address;
    return address;
}

bool SubController::isInvertedOnOffTable(const std::string& model, const std::string& paramKey) const
{
    return invertedOnOffTables().count(getTableName(model, paramKey)) != 0;
}

bool SubController::isRecalltExParam(const std::string& model, const std::string& paramKey) const
{
    return getCommForm(model, paramKey) == "Recallt_ex";
}

bool SubController::isRecalltExNode(const std::string& model, const std::string& node) const
{
    return getCommFormByNode(model, node) == "Recallt_ex";
}

// Collects the node names of the model, then asks for the comm-form of one node after another and
// stops at the first hit. A model without a match costs one lookup per node, and a model without
// nodes answers false.
bool SubController::usesRecalltExNode(const std::string& model) const
{
    std::set<std::string> nodes;
    m_extract->getNodeNames(nodes, modelQuery(model));
    for (const std::string& node : nodes)
        if (isRecalltExNode(model, node))
            return true;
    return false;
}

// ---- Values ----

std::optional<std::int32_t> SubController::getContactValueAt(const std::string& model, const std::string& paramKey,
                                                             std::uint32_t index) const
{
    return ValueLists::contactAt(getContactValues(model, paramKey), index);
}

std::optional<std::int32_t> SubController::findContactValueAt(const std::string& model,
                                                              const std::string& paramKey,
                                                              std::uint32_t index) const
{
    const IntegerList& contacts = getContactValues(model, paramKey);
    // An empty list is answered before the position is looked at, so each index gives -1 there.
    // The caller can't tell this from a raw value of -1 in a filled list; getContactValueAt()
    // makes no such substitution.
    if (contacts.empty())
        return -1;
    return ValueLists::contactAt(contacts, index);
}

int SubController::indexOfContactValue(const std::string& model, const std::string& paramKey,
                                       std::int32_t value) const
{
    return ValueLists::indexOfContact(getContactValues(model, paramKey), value);
}

int SubController::positionOfContactValue(const std::string& model, const std::string& paramKey,
                                          std::int32_t value) const
{
    return indexOfContactValue(model, paramKey, value);
}

std::optional<std::string> SubController::getPhysicalValueAt(const std::string& model, const std::string& paramKey,
                                                             std::uint32_t index) const
{
    return ValueLists::physicalAt(getPhysicalValues(model, paramKey), index);
}

std::optional<std::string> SubController::getPhysicalValueByIndex(const std::string& model,
                                                                  const std::string& paramKey,
                                                                  const std::uint32_t& index) const
{
    return getPhysicalValueAt(model, paramKey, index);
}

std::string SubController::getPhysicalValueAtRatio(const std::string& model, const std::string& paramKey,
                                                   float ratio) const
{
    return ValueLists::physicalAtRatio(getPhysicalValues(model, paramKey), ratio);
}

std::string SubController::getFirstPhysicalValue(const std::string& model, const std::string& paramKey) const
{
    const TextList& texts = getPhysicalValues(model, paramKey);
    // front() and back() are undefined on an empty vector, hence the test here and in
    // getLastPhysicalValue(). Both go by list order and compare no values.
    return texts.empty() ? std::string() : texts.front();
}

std::string SubController::getLastPhysicalValue(const std::string& model, const std::string& paramKey) const
{
    const TextList& texts = getPhysicalValues(model, paramKey);
    return texts.empty() ? std::string() : texts.back();
}

std::string SubController::physicalValueForContact(const std::string& model, const std::string& paramKey,
                                                   std::int32_t value) const
{
    // One query fetches both lists, so they belong to the same parameter: the position of the raw
    // value in the first selects the text in the second. A value without a partner becomes empty
    // text, which looks the same as a display text that is itself empty.
    const ParamQuery query = keyQuery(model, paramKey);
    return ValueLists::physicalForContact(m_extract->getContactValues(query), m_extract->getPhysicalValues(query),
                                          value)
        .value_or(std::string());
}

int SubController::indexOfPhysicalValue(const std::string& model, const std::string& paramKey,
                                        const std::string& text) const
{
    const ParamQuery query = keyQuery(model, paramKey);
    // The unit is removed before the search, so a text typed with its unit can match a list entry
    // that has none.
    return ValueLists::indexOfPhysical(m_extract->getPhysicalValues(query), stripInputUnit(query, text));
}

// Two different failures end in the same number: the text is not in the display list, or its
// position has no counterpart in the raw list. A caller has to test for 2147483647 before it uses
// the result as a device value.
std::int32_t SubController::contactValueForPhysical(const std::string& model, const std::string& paramKey,
                                                    const std::string& text) const
{
    const int position = indexOfPhysicalValue(model, paramKey, text);
    // The test has to come before the cast: -1 turned into std::size_t would be a huge position.
    if (position < 0)
        return std::numeric_limits<std::int32_t>::max();
    return ValueLists::contactAt(getContactValues(model, paramKey), static_cast<std::size_t>(position))
        .value_or(std::numeric_limits<std::int32_t>::max());
}

std::optional<std::int32_t> SubController::contactValueFromText(const std::string& model,
                                                                const std::string& paramKey,
                                                                const std::string& text) const
{
    const ParamQuery query = keyQuery(model, paramKey);
    const int position = ValueLists::indexOfPhysical(m_extract->getPhysicalValues(query), stripInputUnit(query, text));
    // An unknown text gives 0, which can also be a genuine raw value, so the caller can't tell the
    // two apart. Only a position beyond the raw list gives nothing: with three texts and two raw
    // values, the third text is found at position 2 and has no value.
    if (position < 0)
        return 0;
    return ValueLists::contactAt(m_extract->getContactValues(query), static_cast<std::size_t>(position));
}

std::string SubController::stripInputUnit(const ParamQuery& query, const std::string& text) const
{
    // Tables of another means keep their text whole, even if it happens to contain something like
    // a unit. For an "Input" table with the unit "dB", "12.5dB" becomes "12.5".
    if (m_extract->getTableMeans(query) != "Input")
        return text;
    return ValueLists::cutAtUnit(text, m_extract->getInputUnit(query));
}

// ---- Models ----

int SubController::getProtocolFamily(const std::string& model) const
{
    const std::string className = m_extract->getClassName(modelQuery(model));
    const auto& names = protocolFamilies();
    // Compares the text of the names, exactly and in array order, and returns the index of the
    // match. A class name outside the array, including an empty one, falls through to -1.
    for (std::size_t family = 0; family < names.size(); ++family)
        if (className == names[family])
            return static_cast<int>(family);
    return -1;
}

std::string SubController::getCheckModelName(const std::string& model) const
{
    return m_extract->getCheckModelName(modelQuery(model));
}

std::string SubController::getSearchModelName(const std::string& model) const
{
    return m_extract->getSearchModelName(modelQuery(model));
}

std::int32_t SubController::getModelNoForSynthesizing(const std::string& model) const
{
    return m_extract->getModelNoForSynthesizing(modelQuery(model));
}

std::int32_t SubController::getDisplayOrder(const std::string& model) const
{
    return m_extract->getDisplayOrder(modelQuery(model));
}

void SubController::getModelsByClassify(TextList& models, const std::string& classify) const
{
    m_extract->getModelsByClassify(models, ParamQuery{{"classify", classify}});
}

void SubController::getClassifies(TextList& classifies) const
{
    m_extract->getClassifies(classifies);
}

void SubController::getAppearanceTree(PropertyTree& tree, const std::string& model) const
{
    m_extract->getAppearanceTree(tree, modelQuery(model));
}

bool SubController::hasAuto(const std::string& model) const
{
    return m_extract->hasAuto(modelQuery(model));
}

std::string SubController::getAutoLabel(const std::string& model) const
{
    return m_extract->getAutoLabel(modelQuery(model));
}

std::string SubController::getAutoType(const std::string& model) const
{
    return m_extract->getAutoType(modelQuery(model));
}

void SubController::getAutoIdRange(TextList& ids, const std::string& model) const
{
    const ParamQuery query = modelQuery(model);
    // The range is built anew from the two bounds on each call, here and in isInAutoIdRange().
    // Both must keep using the same bounds, or the listed identifiers and the membership test
    // would drift apart.
    Device::AutoIdRange(m_extract->getAutoRangeMin(query), m_extract->getAutoRangeMax(query)).appendTexts(ids);
}

bool SubController::isInAutoIdRange(const std::string& model, std::int32_t id) const
{
    const ParamQuery query = modelQuery(model);
    return Device::AutoIdRange(m_extract->getAutoRangeMin(query), m_extract->getAutoRangeMax(query)).contains(id);
}

// ---- Channels ----

std::int32_t SubController::getChannelNum(const std::string& model, const std::string& paramKey, bool isX) const
{
    return m_extract->getChannelNum(withAxis(keyQuery(model, paramKey), isX));
}

std::int32_t SubController::getChannelNumByNode(const std::string& model, const std::string& node, bool isX) const
{
    return m_extract->getChannelNum(withAxis(nodeQuery(model, node), isX));
}

bool SubController::isSingleChannel(const std::string& model, const std::string& paramKey) const
{
    // The test is "at most one", so an absent count (-1) and a count of 0 pass as well: x = 1 with
    // y = -1 is single, x = 1 with y = 2 is not. The y axis is looked up only when x has passed.
    return getChannelNum(model, paramKey, true) <= 1 && getChannelNum(model, paramKey, false) <= 1;
}

bool SubController::isSingleChannelByNode(const std::string& model, const std::string& node) const
{
    return getChannelNumByNode(model, node, true) <= 1 && getChannelNumByNode(model, node, false) <= 1;
}

std::string SubController::getChannelName(const std::string& model, const std::string& paramKey, bool isX) const
{
    if (model.empty() || paramKey.empty())
        return std::string();
    ParamQuery query = keyQuery(model, paramKey);
    // The node has to be in the query before withAxis() copies it, because the name is looked up
    // through the node the key belongs to. The query then carries both the key and the node.
    query["node"] = m_extract->getNodeOfParamKey(query);
    return m_extract->getChannelName(withAxis(query, isX));
}

std::string SubController::getChannelNameByNode(const std::string& model, const std::string& node, bool isX) const
{
    // Only an empty model is turned away here; an empty node name is still passed to the front
    // end.
    if (model.empty())
        return std::string();
    return m_extract->getChannelName(withAxis(nodeQuery(model, node), isX));
}

std::string SubController::getChannelCountTable(const std::string& model, const std::string& paramKey,
                                                bool isX) const
{
    // Only -1 ends the lookup early; a count of 0 still asks for the table. The axis is then given
    // twice, inside the query and as an argument, and both must come from the same isX.
    if (getChannelNum(model, paramKey, isX) == -1)
        return std::string();
    return m_extract->getChannelCountTable(withAxis(keyQuery(model, paramKey), isX), isX);
}

void SubController::listChannelLabels(TextList& labels, const std::string& model, const std::string& paramKey,
                                      const std::string& channelName) const
{
    ParamQuery query = keyQuery(model, paramKey);
    query["node"] = m_extract->getNodeOfParamKey(query);
    const AxisChannels x = axisChannels(query, true);
    // Only the name of x is compared. A name that fits neither axis therefore lists y, and when
    // both axes bear the same name x wins. The labels are added behind whatever the caller's list
    // already holds.
    appendLabels(labels, x.name == channelName ? x : axisChannels(query, false));
}

std::string SubController::getChannelLabel(const std::string& model, const std::string& paramKey, bool isX) const
{
    if (model.empty() || paramKey.empty())
        return std::string();
    const std::string name = getChannelName(model, paramKey, isX);
    // Without this test an empty name would go on to listChannelLabels(), which would match an
    // unnamed x axis or fall back to y and return a label for an axis that has no name.
    if (name.empty())
        return std::string();
    TextList labels;
    listChannelLabels(labels, model, paramKey, name);
    // The list begins at the axis's start channel, so its front is the label of the first channel.
    // It is empty when the axis counts no channels.
    return labels.empty() ? std::string() : labels.front();
}

void SubController::getChannelCaptions(Device::ChannelCaptionList& captions, const std::string& model,
                                       const std::string& paramKey) const
{
    m_extract->getChannelCaptions(captions, keyQuery(model, paramKey));
}

std::int32_t SubController::getChannelOfIdentifierX(const std::string& model, const std::string& identifier,
                                                    std::int32_t origin) const
{
    // Differs from getChannelOfIdentifierY() only in the axis put into the query, so a change to
    // the other members belongs in both.
    ParamQuery query = withAxis(modelQuery(model), true);
    query["identifier"] = identifier;
    query["origin"] = origin;
    return m_extract->getChannelOfIdentifier(query);
}

std::int32_t SubController::getChannelOfIdentifierY(const std::string& model, const std::string& identifier,
                                                    std::int32_t origin) const
{
    ParamQuery query = withAxis(modelQuery(model), false);
    query["identifier"] = identifier;
    query["origin"] = origin;
    return m_extract->getChannelOfIdentifier(query);
}

// Reads everything about one axis with a single query, so the fields describe the same node and
// axis. The count is stored as the front end gives it and can be 0 or negative; those who use the
// record have to cope with that.
SubController::AxisChannels SubController::axisChannels(ParamQuery query, bool isX) const
{
    query = withAxis(std::move(query), isX);
    AxisChannels axis;
    axis.name = m_extract->getChannelName(query);
    m_extract->getChannelCountNames(axis.labels, query);
    axis.start = m_extract->getChannelStart(query);
    axis.count = m_extract->getChannelNum(query);
    axis.hasLabels = m_extract->hasChannelCount(query);
    return axis;
}

void SubController::appendLabels(TextList& labels, const AxisChannels& axis)
{
    // The sum is formed in 64 bits, since a start of 1 plus a count of 2147483647 would overflow
    // 32. A start of 1 and a count of 4 give the end 5 and channels 1 to 4; a count of 100000 is
    // cut to 65536, giving the end 65537. A count of 0 or less puts the end at or before the
    // start, and nothing is added.
    const std::int64_t end = std::int64_t{axis.start} + std::min<std::int64_t>(axis.count, maxListedChannels);
    for (std::int64_t channel = axis.start; channel < end; ++channel)
        labels.push_back(Device::CExtract::channelLabel(axis.labels, channel));
}

// ---- Parameter keys ----

std::string SubController::getParamKey(const ParamQuery& query) const
{
    return m_extract->getParamKey(query);
}

void SubController::getParamKeyChannels(ParamQuery& channels, const std::string& model,
                                        const std::string& paramKey) const
{
    m_extract->getParamKeyChannels(channels, keyQuery(model, paramKey));
}

std::string SubController::getFirstParamKeyOfNode(const std::string& model, const std::string& node) const
{
    ParamQuery query = nodeQuery(model, node);
    // withAxis() works on a copy, so `query` gains only "x" and "y", as integers, and no
    // "channel". Both must be set before the key is asked for.
    for (const bool isX : {true, false})
        query[axisKey(isX)] = m_extract->getChannelStart(withAxis(query, isX));
    return m_extract->getParamKey(query);
}

// Works on a copy of the query and fills in "x" and "y" from the selection, axis by axis, then
// picks the lookup that fits the kind of values found. An axis whose name is not in the selection
// is left alone, so an "x" or "y" the caller has already put into the query stays in force.
std::string SubController::makeParamKey(const ParamQuery& query, const ChannelSelection& selection) const
{
    ParamQuery built = query;
    bool textForm = false;
    for (const bool isX : {true, false}) {
        built["channel"] = std::string(axisKey(isX));
        const AxisChannels axis = axisChannels(built, isX);
        const auto chosen = selection.find(axis.name);
        // selectChannel() has to stand on the left of ||. The other way round, a text choice on x
        // would short-circuit the expression on the second pass and the choice for y would never
        // reach the query.
        if (chosen != selection.end())
            textForm = selectChannel(built, axisKey(isX), axis, chosen->second) || textForm;
    }
    // One text choice is enough to send the whole query down the text route. With "3" chosen on x
    // and a name that is no number on y, both on axes without labels, "x" holds the integer 3, "y"
    // the text, and getParamKeyFromText() receives both.
    if (textForm)
        return paramQueryHasString(built, "x") || paramQueryHasString(built, "y")
                   ? m_extract->getParamKeyFromText(built)
                   : std::string();
    // A label that matched nothing leaves its axis unset. If neither axis has a channel in the
    // end, the result is empty and no lookup takes place.
    if (paramQueryHasInt(built, "x") || paramQueryHasInt(built, "y"))
        return m_extract->getParamKey(built);
    return std::string();
}

// Writes the chosen channel to the query under the axis's name. The return value is true only when
// it was stored as text, which makes makeParamKey() take its text route. A false result doesn't
// mean that a channel was found: a choice that matches no label also returns false and leaves the
// query as it was.
bool SubController::selectChannel(ParamQuery& query, const char* axisKey, const AxisChannels& axis,
                                  const std::string& chosen)
{
    if (axis.labels.empty()) {
        // Without labels the choice itself is the channel: "12" is stored as the integer 12, while
        // a text that does not parse is stored as it stands.
        if (const std::optional<std::int32_t> channel = Device::IntegerText::parseSigned(chosen)) {
            query[axisKey] = *channel;
            return false;
        }
        query[axisKey] = chosen;
        return true;
    }
    // Only channels 1 .. number of labels have a label; the others need not
    // be visited, however many the axis counts.
    const std::int64_t first = std::max<std::int64_t>(axis.start, 1);
    // With a start of 1, a count of 1000 and 16 labels, the end is min(1001, 17) = 17, so 16
    // labels are compared. With a start of 0, a count of 4 and 4 labels, the end is min(4, 5) = 4
    // and channels 1 to 3 are tried. The sum is 64-bit for the same reason as in appendLabels().
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{axis.start} + axis.count,
                                                    static_cast<std::int64_t>(axis.labels.size()) + 1);
    for (std::int64_t channel = first; channel < end; ++channel) {
        // Channel 1 owns label 0. The bounds above keep channel - 1 between 0 and the last label,
        // so the index needs no check of its own. If a label occurs twice, the lower channel is
        // taken.
        if (axis.labels[static_cast<std::size_t>(channel - 1)] == chosen) {
            query[axisKey] = static_cast<std::int32_t>(channel);
            break;
        }
    }
    return false;
}

std::string SubController::makeParamKeyForNode(const std::string& model, const std::string& node,
                                               const ChannelSelection& selection) const
{
    return makeParamKey(nodeQuery(model, node), selection);
}

std::string SubController::makeParamKeyForSameNode(const std::string& model, const std::string& paramKey,
                                                   const ChannelSelection& selection) const
{
    ParamQuery query = keyQuery(model, paramKey);
    // makeParamKey() reads the axes through the query's "node", so it has to be looked up first.
    // The channels `paramKey` points to are not copied into the query here; the selection has to
    // name each axis that matters.
    query["node"] = m_extract->getNodeOfParamKey(query);
    return makeParamKey(query, selection);
}

// ---- Node descriptions ----

void SubController::writeNodeDescription(PropertyTree& tree, const std::string& model,
                                         const std::string& node) const
{
    const ParamQuery query = nodeQuery(model, node);
    PropertyTree rows;
    for (const bool isX : {true, false}) {
        const AxisChannels axis = axisChannels(query, isX);
        // An axis with a count of 0 or -1 gets no row. The x axis comes first when both have
        // channels, and the rows have empty names so that they form an array.
        if (axis.count > 0)
            rows.push_back(PropertyTree::value_type(std::string(), channelDescription(axis)));
    }
    PropertyTree configuration;
    putText(configuration, "title", m_extract->getName(query));
    // The "row" child is added even when no axis has channels, so a reader finds it empty rather
    // than missing.
    configuration.add_child("row", rows);
    // put_child() replaces an earlier "configuration" as a whole, so repeated calls on one tree
    // don't pile up rows. The other children of the tree stay.
    tree.put_child("configuration", configuration);
}

// Describes one axis as a pair: "item" is a fixed label showing the channel name, "value" an
// editable list of its channels. The members are written as text, numbers and truth values
// included, since the tree stores text only.
PropertyTree SubController::channelDescription(const AxisChannels& axis)
{
    PropertyTree item;
    putText(item, "type", "string");
    putText(item, "readonly", "true");
    putText(item, "object", "label");
    putText(item, "default", axis.name);

    PropertyTree value;
    // The type follows hasLabels, not whether the label list is filled, so the two are independent
    // and "string" can stand beside an empty "express" array.
    putText(value, "type", axis.hasLabels ? "string" : "int");
    putText(value, "readonly", "false");
    putText(value, "object", "list");
    // An axis with a start of 1 and a count of 16 gives "origin" 1, "count" 16 and "default" 1, so
    // its first channel is preselected. The count is written in full; maxListedChannels plays no
    // part here.
    putText(value, "origin", std::to_string(axis.start));
    putText(value, "count", std::to_string(axis.count));
    value.add_child("express", textArray(axis.labels));
    putText(value, "default", std::to_string(axis.start));

    PropertyTree channel;
    channel.add_child("item", item);
    channel.add_child("value", value);
    return channel;
}

std::string notAvailableText()
{
    return "N/A";
}

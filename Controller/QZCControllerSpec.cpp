// Device-specification queries of QZCController for the widgets, and the
// parameter-assignment dictionaries. Every query asks the SubController and
// answers a fixed default without one.

#include "Controller/QZCController.h"

#include "Controller/CommandAddress.h"
#include "Controller/DecimalText.h"
#include "Controller/SpecPropertyApplier.h"
#include "DeviceSpec/AutoIdRange.h"
#include "DeviceSpec/CExtract.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeys.h"
#include "Model/PropertyKeyTable.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// The list queries return references, so their default must outlive the call. This one list is
// built on first use and then shared by callers. Because it is handed out as a const reference
// too, the `?:` in those queries picks between two existing objects; a list returned by value
// would leave the caller with a dangling reference.
const Device::TextList& emptyTexts()
{
    static const Device::TextList empty;
    return empty;
}

// The same for the integer lists. The two cannot be merged, since both branches of a `?:` have to
// agree on the list type.
const Device::IntegerList& emptyIntegers()
{
    static const Device::IntegerList empty;
    return empty;
}

// Sets the flag as soon as one entry is visited; the entry's value plays no part.
// makeNodeAssignment uses it to answer whether the caller's dictionary already had content.
bool holdsAnyKey(const DictionaryType& properties)
{
    bool any = false;
    properties.forEachFirstValue([&](DictionaryType::Key, const boost::any&) { any = true; });
    return any;
}

} // namespace

// ---- Pass-through queries ---------------------------------------------------

const Device::TextList& QZCController::getPhysicalValues(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getPhysicalValues(model, paramKey) : emptyTexts();
}

const Device::TextList& QZCController::getPhysicalValuesByNode(const std::string& model, const std::string& node) const
{
    return m_subController ? m_subController->getPhysicalValuesByNode(model, node) : emptyTexts();
}

// Returns the contact values, which are integers and not texts. The reference points into the
// SubController's data or to the shared empty list, so the caller copies it if it needs to keep or
// change it.
const Device::IntegerList& QZCController::getParameterValueTexts(const std::string& model,
                                                                 const std::string& paramKey) const
{
    return m_subController ? m_subController->getContactValues(model, paramKey) : emptyIntegers();
}

std::string QZCController::getPhysicalValueAt(const std::string& model, const std::string& paramKey,
                                              std::uint32_t index) const
{
    if (!m_subController)
        return std::string();
    // An index for which the SubController has no value becomes empty text, so the caller cannot
    // tell it from an entry that is itself empty.
    return m_subController->getPhysicalValueAt(model, paramKey, index).value_or(std::string());
}

std::string QZCController::getPhysicalValueAtByNode(const std::string& model, const std::string& node,
                                                    std::uint32_t index) const
{
    if (!m_subController)
        return std::string();
    const Device::TextList& values = m_subController->getPhysicalValuesByNode(model, node);
    // The index is tested here because `[]` on the list does not test it: with three values,
    // indexes 0 to 2 give a text and 3 gives an empty one. The index is unsigned, so no test
    // against negatives is needed.
    return index < values.size() ? values[index] : std::string();
}

std::string QZCController::physicalValueForContact(const std::string& model, const std::string& paramKey,
                                                   std::int32_t value) const
{
    return m_subController ? m_subController->physicalValueForContact(model, paramKey, value) : std::string();
}

// -1 is the answer without a SubController. contactValueFromText reports a missing value as an
// empty optional instead, which cannot be mistaken for a number.
std::int32_t QZCController::contactValueForPhysical(const std::string& model, const std::string& paramKey,
                                                    const std::string& text) const
{
    return m_subController ? m_subController->contactValueForPhysical(model, paramKey, text) : -1;
}

std::optional<std::int32_t> QZCController::contactValueFromText(const std::string& model, const std::string& paramKey,
                                                                const std::string& text) const
{
    // A text the parameter's list does not hold names no value: the
    // specification's 0 for it would be a real value (often "off").
    if (!m_subController || m_subController->indexOfPhysicalValue(model, paramKey, text) < 0)
        return std::nullopt;
    return m_subController->contactValueFromText(model, paramKey, text);
}

// An empty optional rather than a number stands for "no value", since 0 and negative numbers could
// be contact values themselves. Callers have to test it before reading.
std::optional<std::int32_t> QZCController::getContactValueAt(const std::string& model, const std::string& paramKey,
                                                             std::uint32_t index) const
{
    return m_subController ? m_subController->getContactValueAt(model, paramKey, index) : std::nullopt;
}

std::optional<std::int32_t> QZCController::findContactValueAt(const std::string& model, const std::string& paramKey,
                                                              std::uint32_t index) const
{
    return m_subController ? m_subController->findContactValueAt(model, paramKey, index) : std::nullopt;
}

int QZCController::getParameterValueIndex(const std::string& model, const std::string& paramKey,
                                          const std::string& text) const
{
    return m_subController ? m_subController->indexOfPhysicalValue(model, paramKey, text) : -1;
}

int QZCController::indexOfContactValue(const std::string& model, const std::string& paramKey,
                                       std::int32_t value) const
{
    return m_subController ? m_subController->indexOfContactValue(model, paramKey, value) : -1;
}

// Without a SubController this answers 0, which is also a real position, while indexOfContactValue
// answers -1. Use that one to find out whether there is an answer at all.
int QZCController::positionOfContactValue(const std::string& model, const std::string& paramKey,
                                          std::int32_t value) const
{
    return m_subController ? m_subController->positionOfContactValue(model, paramKey, value) : 0;
}

std::string QZCController::translateValue(const std::string& model, const std::string& paramKey,
                                          const std::string& text) const
{
    return m_subController ? m_subController->translateValue(model, paramKey, text) : std::string();
}

std::string QZCController::getInputUnit(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getInputUnit(model, paramKey) : std::string();
}

// '\0' means no prefix is known. Test for it before adding the character to a text: std::string
// would store it as a real character.
char QZCController::getInputSiPrefix(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getInputSiPrefix(model, paramKey) : '\0';
}

std::string QZCController::getTableMeans(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getTableMeans(model, paramKey) : std::string();
}

std::string QZCController::getTableMeansByNode(const std::string& model, const std::string& node) const
{
    return m_subController ? m_subController->getTableMeansByNode(model, node) : std::string();
}

std::string QZCController::getTableName(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getTableName(model, paramKey) : std::string();
}

std::string QZCController::getTableNameByNode(const std::string& model, const std::string& node) const
{
    return m_subController ? m_subController->getTableNameByNode(model, node) : std::string();
}

// Fills the caller's map and returns nothing. Without a SubController the map keeps what it held,
// so the caller should pass an empty one to recognise that case.
void QZCController::getScaleMap(Device::CoefficientMap& scale, const std::string& model, const std::string& paramKey,
                                const std::string& level) const
{
    if (m_subController)
        m_subController->getScaleMap(scale, model, paramKey, level);
}

bool QZCController::isInvertedOnOffTable(const std::string& model, const std::string& paramKey) const
{
    return m_subController && m_subController->isInvertedOnOffTable(model, paramKey);
}

std::string QZCController::getParameterName(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getName(model, paramKey) : std::string();
}

std::string QZCController::getNameByNode(const std::string& model, const std::string& node) const
{
    return m_subController ? m_subController->getNameByNode(model, node) : std::string();
}

std::string QZCController::getBehavior(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getBehavior(model, paramKey) : std::string();
}

std::string QZCController::getBehaviorByNode(const std::string& model, const std::string& node) const
{
    return m_subController ? m_subController->getBehaviorByNode(model, node) : std::string();
}

std::string QZCController::getCommForm(const std::string& model, const std::string& paramKey) const
{
    return m_subController ? m_subController->getCommForm(model, paramKey) : std::string();
}

std::string QZCController::getCommFormByNode(const std::string& model, const std::string& node) const
{
    return m_subController ? m_subController->getCommFormByNode(model, node) : std::string();
}

bool QZCController::isRecalltExParam(const std::string& model, const std::string& paramKey) const
{
    return m_subController && m_subController->isRecalltExParam(model, paramKey);
}

bool QZCController::isRecalltExNode(const std::string& model, const std::string& node) const
{
    return m_subController && m_subController->isRecalltExNode(model, node);
}

// Without a SubController the answer is false, so false alone does not prove that the parameter
// can be written.
bool QZCController::isReadOnly(const std::string& model, const std::string& paramKey) const
{
    return m_subController && m_subController->isReadOnly(model, paramKey);
}

bool QZCController::isSingleChannel(const std::string& model, const std::string& paramKey) const
{
    return m_subController && m_subController->isSingleChannel(model, paramKey);
}

bool QZCController::isSingleChannelByNode(const std::string& model, const std::string& node) const
{
    return m_subController && m_subController->isSingleChannelByNode(model, node);
}

// Without a SubController `captions` is left as it was and not cleared, so entries from an earlier
// call would remain.
void QZCController::getChannelCaptions(Device::ChannelCaptionList& captions, const std::string& model,
                                       const std::string& paramKey) const
{
    if (m_subController)
        m_subController->getChannelCaptions(captions, model, paramKey);
}

// -1 is the answer without a SubController, so the result has to be tested before it is used as a
// count or an index. `isX` is passed on unchanged.
std::int32_t QZCController::getChannelNum(const std::string& model, const std::string& paramKey, bool isX) const
{
    return m_subController ? m_subController->getChannelNum(model, paramKey, isX) : -1;
}

std::int32_t QZCController::getChannelNumByNode(const std::string& model, const std::string& node, bool isX) const
{
    return m_subController ? m_subController->getChannelNumByNode(model, node, isX) : -1;
}

std::string QZCController::getChannelLabel(const std::string& model, const std::string& paramKey, bool isX) const
{
    return m_subController ? m_subController->getChannelLabel(model, paramKey, isX) : std::string();
}

std::string QZCController::getChannelCountTable(const std::string& model, const std::string& paramKey,
                                                bool isX) const
{
    return m_subController ? m_subController->getChannelCountTable(model, paramKey, isX) : std::string();
}

std::string QZCController::getChannelNameByNode(const std::string& model, const std::string& node, bool isX) const
{
    return m_subController ? m_subController->getChannelNameByNode(model, node, isX) : std::string();
}

// Accepts either a parameter key or a node in the same argument; telling them apart is left to the
// SubController.
void QZCController::listChannelLabels(Device::TextList& labels, const std::string& model,
                                      const std::string& paramKeyOrNode, const std::string& channelName) const
{
    if (m_subController)
        m_subController->listChannelLabels(labels, model, paramKeyOrNode, channelName);
}

std::string QZCController::getFirstParamKeyOfNode(const std::string& model, const std::string& node) const
{
    return m_subController ? m_subController->getFirstParamKeyOfNode(model, node) : std::string();
}

void QZCController::writeNodeDescription(Device::PropertyTree& tree, const std::string& model,
                                         const std::string& node) const
{
    if (m_subController)
        m_subController->writeNodeDescription(tree, model, node);
}

bool QZCController::hasAuto(const std::string& model) const
{
    return m_subController && m_subController->hasAuto(model);
}

std::string QZCController::getAutoLabel(const std::string& model) const
{
    return m_subController ? m_subController->getAutoLabel(model) : std::string();
}

std::string QZCController::getAutoType(const std::string& model) const
{
    return m_subController ? m_subController->getAutoType(model) : std::string();
}

void QZCController::getAutoIdRange(Device::TextList& ids, const std::string& model) const
{
    // Both objects are needed: the bounds are read from m_deviceSpec, while the ids themselves are
    // made by the SubController.
    if (!m_subController || !m_deviceSpec)
        return;
    // A range of billions of ids (0 to 7FFFFFFF, say) would make billions of
    // texts: a range wider than the limit gives none.
    const ParamQuery query{{"model", model}};
    const std::int64_t first = Device::AutoIdRange::readBound(m_deviceSpec->getAutoRangeMin(query));
    const std::int64_t last = Device::AutoIdRange::readBound(m_deviceSpec->getAutoRangeMax(query));
    // The order of the tests matters. Once negative and reversed bounds are out, the difference
    // cannot be negative and the cast to unsigned keeps its value. Both ends count, hence the + 1:
    // bounds 5 and 9 are five ids. A range of exactly kAutoIdRangeLimit ids is still listed.
    if (first < 0 || last < first || static_cast<std::uint64_t>(last - first + 1) > kAutoIdRangeLimit)
        return;
    m_subController->getAutoIdRange(ids, model);
}

void QZCController::getAppearanceTree(Device::PropertyTree& tree, const std::string& model) const
{
    if (m_subController)
        m_subController->getAppearanceTree(tree, model);
}

// Asks for the key of a parameter on the same node as `paramKey`, with the channels of
// `selection`. Empty text means there is no SubController to make one.
std::string QZCController::makeParamKeyForSameNode(const std::string& model, const std::string& paramKey,
                                                   const ChannelSelection& selection) const
{
    return m_subController ? m_subController->makeParamKeyForSameNode(model, paramKey, selection) : std::string();
}

// ---- Queries with logic of their own ----------------------------------------

std::string QZCController::getCommandAddress(const std::string& model, const std::string& paramKey) const
{
    if (!m_subController)
        return std::string();
    ParamQuery query;
    m_subController->getParamKeyChannels(query, model, paramKey);
    // The channel entries of the key are put into the query first and the address text from the
    // specification is added last. formatCommandAddress needs both, since it expands that address
    // with the entries around it.
    query["KeyParamDeviceSpecAddress"] = m_subController->getCommandAddress(model, paramKey);
    return formatCommandAddress(model, query);
}

// Needs nothing but its arguments, so it also works without a SubController. getCommandAddress and
// makeNodeAssignment both end here, each with a query filled in its own way.
std::string QZCController::formatCommandAddress(const std::string& model, const ParamQuery& query)
{
    return expandCommandAddress(model, query);
}

// The maximum is the last entry of the value list; nothing is compared, so the result is only as
// good as the order of that list. For a table whose means is "Input" the entry is passed through
// translateValue, for others it is returned as it stands.
std::string QZCController::getMaximumValue(const std::string& model, const std::string& paramKey) const
{
    if (!m_subController)
        return std::string();
    const std::string last = m_subController->getLastPhysicalValue(model, paramKey);
    // An empty entry goes straight back, so translateValue is never asked to translate nothing.
    if (last.empty() || m_subController->getTableMeans(model, paramKey) != "Input")
        return last;
    return m_subController->translateValue(model, paramKey, last);
}

// Mirrors getMaximumValue with the first entry of the list. A change to the "Input" rule has to be
// made in both, or the two ends of a range would be written in different forms.
std::string QZCController::getMinimumValue(const std::string& model, const std::string& paramKey) const
{
    if (!m_subController)
        return std::string();
    const std::string first = m_subController->getFirstPhysicalValue(model, paramKey);
    if (first.empty() || m_subController->getTableMeans(model, paramKey) != "Input")
        return first;
    return m_subController->translateValue(model, paramKey, first);
}

std::string QZCController::getPhysicalValueAtRatio(const std::string& model, const std::string& paramKey,
                                                   float ratio) const
{
    if (!m_subController)
        return std::string();
    const std::string value = m_subController->getPhysicalValueAtRatio(model, paramKey, ratio);
    if (value.empty() || m_subController->getTableMeans(model, paramKey) != "Input")
        return value;
    // For an "Input" table the unit is appended before the translation, unlike in the minimum and
    // maximum queries: a value of "10" with the unit "dB" is translated as "10dB". Other tables
    // return the value without a unit.
    return m_subController->translateValue(model, paramKey, value + m_subController->getInputUnit(model, paramKey));
}

// True only if the specification has a "stateless_parameter" entry, the matching widget property
// is a Boolean, and the entry's text reads as true. Whatever fails on the way gives false.
bool QZCController::isStatelessParameter(const std::string& model, const std::string& paramKey) const
{
    if (!m_subController || model.empty() || paramKey.empty())
        return false;
    ParamQuery properties;
    m_subController->getSourceWidgetProperties(properties, model, paramKey);
    const auto entry = properties.find("stateless_parameter");
    if (entry == properties.end() || Common::propertyValueType(WIDGET_CONTROL_STATELESSPARAMETER)
                                         != PropertyValueType::Boolean)
        return false;
    bool stateless = false;
    // textToBool reports whether the text could be read and puts the value into `stateless`. `&&`
    // runs from left to right, so the variable is tested only after it has been written; a
    // readable "false" text therefore still ends in false.
    return textToBool(stateless, paramQueryGetString(properties, "stateless_parameter")) && stateless;
}

// Answers the stateless flag alone and hands out no properties. The entries themselves reach a
// dictionary through applySourceWidgetProperties.
bool QZCController::getSourceWidgetProperties(const std::string& model, const std::string& paramKey) const
{
    return isStatelessParameter(model, paramKey);
}

void QZCController::applySourceWidgetProperties(const std::string& model, const std::string& paramKey,
                                                DictionaryType& properties) const
{
    if (!m_subController)
        return;
    ParamQuery specProperties;
    m_subController->getSourceWidgetProperties(specProperties, model, paramKey);
    // The applier lives for this statement only: it takes the caller's dictionary and the entries
    // just read, and applyAll() does the writing. Without a SubController the dictionary is not
    // touched.
    SpecPropertyApplier(properties, specProperties).applyAll();
}

void QZCController::copySourceBaseValues(const std::string& model, const std::string& paramKey,
                                         DictionaryType& properties) const
{
    // The applier knows exactly the two base-value entries.
    applySourceWidgetProperties(model, paramKey, properties);
}

// Appends the models of one class in display order; what `models` already held stays in front. A
// model with a negative order is left out. Orders A 2, B -1, C 1 and D 2 give C, A, D.
void QZCController::getModelsByClassify(Device::TextList& models, const std::string& classify) const
{
    if (!m_subController)
        return;
    Device::TextList all;
    m_subController->getModelsByClassify(all, classify);
    std::vector<std::pair<std::int32_t, std::string>> ordered;
    for (const std::string& model : all) {
        const std::int32_t order = m_subController->getDisplayOrder(model);
        if (order >= 0)
            ordered.emplace_back(order, model);
    }
    // Models that share a display order keep their specification order; none
    // of them is left out of the catalogue.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& entry : ordered)
        models.push_back(entry.second);
}

// The seven fixed classes come first in this sequence, even without a SubController, and then the
// classes found only in the specification.
void QZCController::getClassifies(Device::TextList& classifies) const
{
    static const std::array<const char*, 7> fixed{"Power Amplifiers", "I/O Interfaces",   "Digital Mixers",
                                                  "Audio Processors", "Powered Speakers", "Video Switchers",
                                                  "Microphones"};
    // Inserted at the front, so anything the caller's list already held ends up between the fixed
    // classes and those of the specification.
    classifies.insert(classifies.begin(), fixed.begin(), fixed.end());
    if (!m_subController)
        return;
    Device::TextList specified;
    m_subController->getClassifies(specified);
    for (const std::string& classify : specified) {
        // Compares with the fixed names only, letter for letter. A specified "Microphones" is not
        // repeated, while a name spelled differently is added as a class of its own.
        if (std::find(fixed.begin(), fixed.end(), classify) == fixed.end())
            classifies.push_back(classify);
    }
}

// ---- Parameter assignment dictionaries and widget checks ----------------------

bool QZCController::makeNodeAssignment(const std::string& model, const std::string& node,
                                       const ChannelSelection& channels, DictionaryType& properties) const
{
    if (!m_subController)
        return false;
    // Without a channel selection the first parameter of the node stands for it; otherwise the key
    // is made for exactly the chosen channels.
    const std::string paramKey = channels.empty() ? m_subController->getFirstParamKeyOfNode(model, node)
                                                  : m_subController->makeParamKeyForNode(model, node, channels);
    // No key was found, so nothing is written. The result then tells whether the dictionary
    // already held something, so true does not always mean that an assignment was made.
    if (paramKey.empty())
        return holdsAnyKey(properties);
    // Reads a number from the selection. A missing entry and a text without a leading number both
    // give 0.
    const auto number = [&](const char* entry) {
        const auto found = channels.find(entry);
        return found == channels.end() ? 0 : leadingDecimal(found->second).value_or(0);
    };
    // The query starts with the address text alone. x is added below just for recalled presets and
    // external events.
    ParamQuery query{{"KeyParamDeviceSpecAddress", m_subController->getCommandAddress(model, paramKey)}};
    if (m_subController->getCommFormByNode(model, node) == "Recall") {
        query["KeyParserWidgetType"] = std::string("preset");
        query["x"] = number("Preset No");
    }
    // Comes after the "Recall" step because it has to win: if both apply, x is the event and not
    // the preset. The address counts from one less than the selection, so "Event No" 5 becomes x =
    // 4, while a preset number is used unchanged.
    if (model == kComponentMatrixProcessor && node == "External Events")
        query["x"] = number("Event No") - 1;
    properties.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, formatCommandAddress(model, query));
    properties.set(WIDGET_CONTROL_PARAMETERID, 0, paramKey);
    properties.set(WIDGET_CONTROL_ASPECT, 0, m_subController->getAspect(model, paramKey));
    properties.set(WIDGET_CONTROL_BEHAVIOR, 0, m_subController->getBehavior(model, paramKey));
    return true;
}

// Exactly two models count, compared by their full text. Another model of this kind has to be
// added here, and isComponentModel follows by itself.
bool QZCController::isSystemWidgetType(const std::string& model)
{
    return model == kComponentMatrixProcessor || model == kComponentMixingEngine;
}

bool QZCController::isComponentModel(const std::string& model)
{
    return isSystemWidgetType(model);
}

// True for a line edit widget that is assigned to a parameter whose behavior is "Text". The type
// is tested first, so other widgets are turned away before a device or the specification is looked
// up.
bool QZCController::isLineEditWidget(const DictionaryType& properties) const
{
    if (anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE)) != "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT")
        return false;
    const std::uint32_t deviceId = deviceIdFromPropertyValue(properties.get(WIDGET_CONTROL_DEVICEID));
    // Device id 0 means that no device is assigned, so there is no model to ask about.
    if (deviceId == 0)
        return false;
    const std::string model = getDeviceModelText(deviceId);
    const std::string paramKey = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_PARAMETERID));
    // The empty tests come before getBehavior, so the specification is asked only with a complete
    // pair of model and parameter. Without a SubController the behavior is empty and the answer is
    // false.
    return !model.empty() && !paramKey.empty() && getBehavior(model, paramKey) == "Text";
}

// Answers whether a channel entry of this model is one of the listed numbers. Model and name must
// both match: "Preset No" on any other model is not numbered. makeNodeAssignment reads its numbers
// under the same two names, so a renamed entry has to change in both places.
bool QZCController::isNumberedChannelEntry(const std::string& model, const std::string& entryName)
{
    // Built once, on the first call, and only read afterwards.
    static const std::set<std::pair<std::string, std::string>> numbered{
        {kComponentMatrixProcessor, "Preset No"},
        {kComponentMatrixProcessor, "Event No"},
    };
    return numbered.count({model, entryName}) > 0;
}

// Captions share the table of the channel entries, so a new pair there applies to both questions.
bool QZCController::isNumberedCaption(const std::string& model, const std::string& captionName)
{
    return isNumberedChannelEntry(model, captionName);
}

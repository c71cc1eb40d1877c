/*
 * Answers questions put as name/value queries by finding the model's specification, turning the
 * query into an internal key or a node name, and calling one getter of CSpec with it. The private
 * templates take that getter as a member pointer, so the answer without a model, the choice
 * between key and node and the choice of axis are each written once. Members that need more than
 * one getter, or write to an output, repeat the same steps by hand: specification first, then
 * axis, then key. No member changes the front end after registerKeyFormats() has filled the
 * registry of key parsers.
 */
#include "DeviceSpec/CExtract.h"

#include "DeviceSpec/CExtractImpl.h"
#include "DeviceSpec/CSpec.h"
#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/ParamKeyText.h"


namespace Device {

namespace {

// An internal key already holds identifier and addresses, so the specification is not needed; the
// parameter stays because both parsers are registered through the same call.
InternalParamKey parseInternal(const ParamKeyText::Fields& fields, const CSpec&)
{
    return ParamKeyText::readInternal(fields);
}

// A public key names a node and channels, which only the model's specification can turn into an
// identifier and addresses. The same text can therefore give different internal keys for two
// models.
InternalParamKey parsePublic(const ParamKeyText::Fields& fields, const CSpec& spec)
{
    return spec.toInternalKey(ParamKeyText::readPublic(fields));
}

} // namespace

CExtract::CExtract(const CSpecManager& manager)
    : m_impl(std::make_unique<CExtractImpl>(manager))
{
}

// Defined here, where CExtractImpl is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
CExtract::~CExtract() = default;

bool CExtract::registerKeyFormats()
{
    m_impl->registerKind(ParamKeyText::kInternal, parseInternal);
    m_impl->registerKind(ParamKeyText::kPublic, parsePublic);
    return m_impl->hasKinds();
}

std::string CExtract::channelLabel(const TextList& labels, std::int64_t channel)
{
    // The lower bound is tested first, so that channel - 1 is not negative when it is cast to
    // unsigned. With the labels "A" and "B", channel 2 gives "B", channel 3 gives "3" and channel
    // 0 gives "0".
    if (channel >= 1 && static_cast<std::uint64_t>(channel - 1) < labels.size())
        return labels[static_cast<std::size_t>(channel - 1)];
    return std::to_string(channel);
}

// ---- Helpers ----

InternalParamKey CExtract::keyOf(const CSpec& spec, const ParamQuery& query) const
{
    return m_impl->queryParamKey(spec, query);
}

// Result may be a reference type. The fallback is then handed out as it is and must outlive the
// call, so such callers pass a shared empty instance; for a value type it is copied, and a
// temporary will do.
template <typename Result>
Result CExtract::keyQuery(const ParamQuery& query, ByKey<Result> byKey, Fallback<Result> fallback) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return fallback;
    // The key is not checked here, so the getter also receives the default key that an unreadable
    // key text gives.
    return (spec->*byKey)(keyOf(*spec, query));
}

template <typename Result>
Result CExtract::keyOrNodeQuery(const ParamQuery& query, ByKey<Result> byKey, ByNode<Result> byNode,
                                Fallback<Result> fallback) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return fallback;
    // The key wins when the query holds both. A "param key" that is present but does not parse
    // still takes the key path and does not fall back on the node; a query with neither takes the
    // key path too.
    if (!paramQueryHasString(query, "param key") && paramQueryHasString(query, "node"))
        return (spec->*byNode)(paramQueryGetString(query, "node"));
    return (spec->*byKey)(keyOf(*spec, query));
}

template <typename Result>
Result CExtract::nodeAxisQuery(const ParamQuery& query, ByNode<Result> onX, ByNode<Result> onY,
                               Fallback<Result> fallback) const
{
    const CSpec* spec = m_impl->findSpec(query);
    const std::optional<bool> isX = axisIsX(query);
    if (!spec || !isX)
        return fallback;
    // The axis only selects which of the two getters runs; both get the same node name.
    return (spec->*(*isX ? onX : onY))(paramQueryGetString(query, "node"));
}

template <typename Result>
Result CExtract::modelQuery(const ParamQuery& query, ByModel<Result> read, Fallback<Result> fallback) const
{
    const CSpec* spec = m_impl->findSpec(query);
    return spec ? (spec->*read)() : fallback;
}

// Three answers, so that a missing or unknown axis is not mistaken for y. The comparison is exact:
// "X" gives no axis, and callers then return their default.
std::optional<bool> CExtract::axisIsX(const ParamQuery& query)
{
    const std::string channel = paramQueryGetString(query, "channel");
    if (channel == "x")
        return true;
    if (channel == "y")
        return false;
    return std::nullopt;
}

// ---- Parameter members ----

std::string CExtract::getAddress(const ParamQuery& query) const
{
    return keyQuery<std::string>(query, &CSpec::getAddress, std::string());
}

std::string CExtract::getAspect(const ParamQuery& query) const
{
    return keyQuery<std::string>(query, &CSpec::getAspect, std::string());
}

std::string CExtract::getBehavior(const ParamQuery& query) const
{
    return keyOrNodeQuery<std::string>(query, &CSpec::getBehavior, &CSpec::getBehaviorByNode, std::string());
}

std::string CExtract::getCommForm(const ParamQuery& query) const
{
    return keyOrNodeQuery<std::string>(query, &CSpec::getCommForm, &CSpec::getCommFormByNode, std::string());
}

std::string CExtract::getName(const ParamQuery& query) const
{
    return keyOrNodeQuery<std::string>(query, &CSpec::getName, &CSpec::getNameByNode, std::string());
}

std::string CExtract::getTableName(const ParamQuery& query) const
{
    return keyOrNodeQuery<std::string>(query, &CSpec::getTableName, &CSpec::getTableNameByNode, std::string());
}

std::string CExtract::getTableMeans(const ParamQuery& query) const
{
    return keyOrNodeQuery<std::string>(query, &CSpec::getTableMeans, &CSpec::getTableMeansByNode, std::string());
}

std::string CExtract::getInputUnit(const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return std::string();
    const InternalParamKey key = keyOf(*spec, query);
    // The means must be exactly "Input"; for a table with another means the unit is withheld, even
    // if it has one.
    return spec->getTableMeans(key) == "Input" ? spec->getTableUnit(key) : std::string();
}

// '\0' is a character, not an empty text, so a caller has to test for it before joining the prefix
// to a unit.
char CExtract::getInputSiPrefix(const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return '\0';
    const InternalParamKey key = keyOf(*spec, query);
    return spec->getTableMeans(key) == "Input" ? spec->getTableSiPrefix(key) : '\0';
}

bool CExtract::isReadOnly(const ParamQuery& query) const
{
    return keyQuery<bool>(query, &CSpec::isReadOnly, false);
}

std::string CExtract::getNodeOfParamKey(const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return std::string();
    const InternalParamKey key = keyOf(*spec, query);
    // The key is checked before the specification is asked, unlike in the queries that go through
    // keyQuery.
    return key.isWellFormed() ? spec->getNode(key) : std::string();
}

std::string CExtract::translateValue(const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return std::string();
    return spec->translateValue(keyOf(*spec, query), paramQueryGetString(query, "value"));
}

// ---- Value table lists and maps ----

const CoefficientMap& CExtract::getScaleMap(const ParamQuery& query) const
{
    // Each branch returns a reference into the specification or to the shared empty map, never to
    // a local. The level is matched exactly, so "A" gives the empty map.
    const std::string level = paramQueryGetString(query, "level");
    if (level == "a")
        return keyQuery<const CoefficientMap&>(query, &CSpec::getScaleAMap, CSpecific::emptyCoefficients());
    if (level == "b")
        return keyQuery<const CoefficientMap&>(query, &CSpec::getScaleBMap, CSpecific::emptyCoefficients());
    if (level == "c")
        return keyQuery<const CoefficientMap&>(query, &CSpec::getScaleCMap, CSpecific::emptyCoefficients());
    return CSpecific::emptyCoefficients();
}

const IntegerList& CExtract::getContactValues(const ParamQuery& query) const
{
    return keyQuery<const IntegerList&>(query, &CSpec::getContactValues, CSpecific::emptyIntegers());
}

const TextList& CExtract::getPhysicalValues(const ParamQuery& query) const
{
    return keyOrNodeQuery<const TextList&>(query, &CSpec::getPhysicalValues, &CSpec::getPhysicalValuesByNode,
                                           CSpecific::emptyTexts());
}

void CExtract::getSourceWidgetProperties(ParamQuery& output, const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return;
    PropertyTree sources;
    spec->getPropertySources(sources, keyOf(*spec, query));
    // An absent path gives an empty optional instead of an exception. The result refers into
    // `sources`, which therefore has to live until the loops below are done.
    const auto widget = sources.get_child_optional("source.widget");
    if (sources.empty() || !widget)
        return;
    // The names of the widget's children are dropped and only their members are kept: if two
    // children both hold a member "p", with 1 and then 2, the output ends with "p" = 2. Entries
    // already in the output under other names stay.
    for (const auto& child : *widget)
        for (const auto& member : child.second)
            output[member.first] = member.second.data();
}

// ---- Channel axes ----

std::int32_t CExtract::getChannelNum(const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    const std::optional<bool> isX = axisIsX(query);
    if (!spec || !isX)
        return 0;
    // Here the node wins over the key, the reverse of keyOrNodeQuery.
    if (paramQueryHasString(query, "node")) {
        const std::string node = paramQueryGetString(query, "node");
        return *isX ? spec->getChannelXNumByNode(node) : spec->getChannelYNumByNode(node);
    }
    const InternalParamKey key = keyOf(*spec, query);
    return *isX ? spec->getChannelXNum(key) : spec->getChannelYNum(key);
}

std::string CExtract::getChannelName(const ParamQuery& query) const
{
    return nodeAxisQuery<std::string>(query, &CSpec::getChannelXNameByNode, &CSpec::getChannelYNameByNode,
                                      std::string());
}

std::int32_t CExtract::getChannelStart(const ParamQuery& query) const
{
    return nodeAxisQuery<std::int32_t>(query, &CSpec::getChannelXStartByNode, &CSpec::getChannelYStartByNode, 0);
}

bool CExtract::hasChannelCount(const ParamQuery& query) const
{
    return nodeAxisQuery<bool>(query, &CSpec::hasChannelXCountByNode, &CSpec::hasChannelYCountByNode, false);
}

void CExtract::getChannelCountNames(TextList& labels, const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    const std::optional<bool> isX = axisIsX(query);
    if (!spec || !isX)
        return;
    const std::string node = paramQueryGetString(query, "node");
    if (*isX)
        spec->getChannelXCountNamesByNode(labels, node);
    else
        spec->getChannelYCountNamesByNode(labels, node);
}

std::string CExtract::getChannelCountTable(const ParamQuery& query, bool isX) const
{
    const CSpec* spec = m_impl->findSpec(query);
    const std::optional<bool> axis = axisIsX(query);
    // An empty optional is unequal to both true and false, so this one comparison refuses a
    // missing axis as well as the opposite one.
    if (!spec || axis != isX)
        return std::string();
    const InternalParamKey key = keyOf(*spec, query);
    return isX ? spec->getChannelXCount(key) : spec->getChannelYCount(key);
}

void CExtract::getChannelCaptions(ChannelCaptionList& captions, const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return;
    const InternalParamKey key = keyOf(*spec, query);
    if (!key.isWellFormed())
        return;
    // The node key carries channels instead of addresses; a negative channel means that the key
    // points to none on that axis.
    const PublicParamKey node = spec->toNodeKey(key);
    // Without an x channel the key's own channel text serves as the label. When that is empty too,
    // the test below adds no x caption, but the y axis is still looked at.
    const std::string xLabel = node.channelX < 0 ? key.channelText : captionLabel(*spec, key, node.channelX, true);
    const std::string xName = spec->getChannelXName(key);
    if (!xName.empty() && !xLabel.empty())
        captions.emplace_back(xName, xLabel);
    // The y axis has no channel text to fall back on, so a negative channel ends the list here.
    if (node.channelY < 0)
        return;
    const std::string yLabel = captionLabel(*spec, key, node.channelY, false);
    const std::string yName = spec->getChannelYName(key);
    if (!yName.empty() && !yLabel.empty())
        captions.emplace_back(yName, yLabel);
}

std::string CExtract::captionLabel(const CSpec& spec, const InternalParamKey& key, std::int32_t channel, bool isX)
{
    TextList labels;
    if (isX)
        spec.getChannelXCountNames(labels, key);
    else
        spec.getChannelYCountNames(labels, key);
    // An axis without labels leaves the list empty, and the caption then shows the channel number.
    return channelLabel(labels, channel);
}

std::int32_t CExtract::getChannelOfIdentifier(const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    const std::optional<bool> isX = axisIsX(query);
    // -1 rather than 0, because 0 can be an address: getParamKeyChannels treats only negative
    // addresses as absent.
    if (!spec || !isX)
        return -1;
    const std::string identifier = paramQueryGetString(query, "identifier");
    const std::int32_t origin = paramQueryGetInt(query, "origin");
    return *isX ? spec->getAdrXOfChannel(identifier, origin) : spec->getAdrYOfChannel(identifier, origin);
}

// ---- Key texts ----

std::string CExtract::getParamKey(const ParamQuery& query) const
{
    return builtKey(query, paramQueryGetInt(query, "x"), paramQueryGetInt(query, "y"), std::string());
}

std::string CExtract::getParamKeyFromText(const ParamQuery& query) const
{
    // Both numbers are -1, the value for "no address", so that the channel text alone says where
    // the key points.
    return builtKey(query, -1, -1, paramQueryGetString(query, "x"));
}

// The shared end of both key builders. x and y are channel numbers when the query names a node and
// addresses when it names an identifier, so the same 2 means channel 2 in one case and address 2
// in the other.
std::string CExtract::builtKey(const ParamQuery& query, std::int32_t x, std::int32_t y,
                               const std::string& xText) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec)
        return std::string();
    // Once a node is given, its result is final: if validation fails the answer is empty, even
    // when the query also holds an identifier.
    if (paramQueryHasString(query, "node")) {
        const PublicParamKey key{paramQueryGetString(query, "node"), x, y, xText};
        // Validation comes before formatting, so that no key text is handed out for a parameter
        // the specification refuses.
        return CExtractImpl::validatePublicParamKey(*spec, key) ? CExtractImpl::formatPublicParamKey(*spec, key)
                                                                : std::string();
    }
    if (paramQueryHasString(query, "identifier")) {
        const InternalParamKey key(paramQueryGetString(query, "identifier"), x, y, xText);
        return CExtractImpl::validateParamKey(*spec, key) ? CExtractImpl::formatParamKey(*spec, key)
                                                          : std::string();
    }
    return std::string();
}

void CExtract::getParamKeyChannels(ParamQuery& output, const ParamQuery& query) const
{
    const CSpec* spec = m_impl->findSpec(query);
    if (!spec || !paramQueryHasString(query, "param key"))
        return;
    const InternalParamKey key = keyOf(*spec, query);
    // An empty identifier marks a key that names no parameter, such as the default key; the output
    // is then left as it was.
    if (key.identifier.empty())
        return;
    // The channel text goes first, since a key given by text may have no x address. "y" is written
    // in either case and may be negative: addresses 3 and -1 give "x" = 3 and "y" = -1, while -1
    // and -1 without a text write nothing.
    if (!key.channelText.empty())
        output["x"] = key.channelText;
    else if (key.adrX < 0 && key.adrY < 0)
        return;
    else
        output["x"] = key.adrX;
    output["y"] = key.adrY;
}

// ---- The model ----

std::string CExtract::getClassName(const ParamQuery& query) const
{
    return modelQuery<std::string>(query, &CSpec::getClassName, std::string());
}

std::string CExtract::getCheckModelName(const ParamQuery& query) const
{
    return modelQuery<std::string>(query, &CSpec::getCheckModelName, std::string());
}

std::string CExtract::getSearchModelName(const ParamQuery& query) const
{
    return modelQuery<std::string>(query, &CSpec::getSearchModelName, std::string());
}

std::int32_t CExtract::getDisplayOrder(const ParamQuery& query) const
{
    // -1 tells a missing model from a display order of 0.
    return modelQuery<std::int32_t>(query, &CSpec::getDisplayOrder, -1);
}

std::int32_t CExtract::getModelNoForSynthesizing(const ParamQuery& query) const
{
    return modelQuery<std::int32_t>(query, &CSpec::getModelNoForSynthesizing, -1);
}

bool CExtract::hasAuto(const ParamQuery& query) const
{
    return modelQuery<bool>(query, &CSpec::hasAuto, false);
}

std::string CExtract::getAutoLabel(const ParamQuery& query) const
{
    return modelQuery<std::string>(query, &CSpec::getAutoLabel, std::string());
}

std::string CExtract::getAutoType(const ParamQuery& query) const
{
    return modelQuery<std::string>(query, &CSpec::getAutoType, std::string());
}

std::string CExtract::getAutoRangeMin(const ParamQuery& query) const
{
    return modelQuery<std::string>(query, &CSpec::getAutoRangeMin, std::string());
}

std::string CExtract::getAutoRangeMax(const ParamQuery& query) const
{
    return modelQuery<std::string>(query, &CSpec::getAutoRangeMax, std::string());
}

void CExtract::getAppearanceTree(PropertyTree& tree, const ParamQuery& query) const
{
    // Without a model the caller's tree keeps what it held; it is not cleared here.
    if (const CSpec* spec = m_impl->findSpec(query))
        spec->getAppearanceTree(tree);
}

void CExtract::getNodeNames(std::set<std::string>& names, const ParamQuery& query) const
{
    if (const CSpec* spec = m_impl->findSpec(query))
        spec->getNodeNames(names);
}

// ---- The folder ----

void CExtract::getModelsByClassify(TextList& models, const ParamQuery& query) const
{
    // Goes straight to the manager and skips findSpec, because the question concerns all loaded
    // models and the query need not name one.
    m_impl->manager().getModelsByClassify(models, paramQueryGetString(query, "classify"));
}

void CExtract::getClassifies(TextList& classifies) const
{
    m_impl->manager().getClassifies(classifies);
}

} // namespace Device

/*
 * Turns the texts of a query into a specification and a parameter key, and writes keys back as
 * text. A parser has to be registered for a kind before texts of that kind parse; it gets the
 * split fields and the model. Formatting and validation are static and use no registry: they send
 * a key through the node form and back with the conversions of CSpec, so the model's entries
 * decide which parameter it is.
 */
#include "DeviceSpec/CExtractImpl.h"

#include "DeviceSpec/CSpec.h"
#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/ErrorReport.h"

#include <boost/format.hpp>

#include <utility>

namespace Device {

CExtractImpl::CExtractImpl(const CSpecManager& manager)
    : m_manager(&manager)
{
}

const CSpecManager& CExtractImpl::manager() const
{
    return *m_manager;
}

const CSpec* CExtractImpl::findSpec(const ParamQuery& query) const
{
    if (!paramQueryHasString(query, "model"))
        return nullptr;
    return m_manager->findSpec(paramQueryGetString(query, "model"));
}

void CExtractImpl::registerKind(const std::string& kind, KeyParser parser)
{
    // Registering a kind again replaces its earlier parser.
    m_parsers[kind] = std::move(parser);
}

bool CExtractImpl::hasKinds() const
{
    return !m_parsers.empty();
}

InternalParamKey CExtractImpl::parseParamKey(const CSpec& spec, const std::string& text) const
{
    const ParamKeyText::Fields fields = ParamKeyText::split(text);
    const auto parser = m_parsers.find(ParamKeyText::field(fields, 0));
    if (parser == m_parsers.end())
        return InternalParamKey();
    return parser->second(fields, spec);
}

InternalParamKey CExtractImpl::queryParamKey(const CSpec& spec, const ParamQuery& query) const
{
    if (!paramQueryHasString(query, "param key"))
        return InternalParamKey();
    return parseParamKey(spec, paramQueryGetString(query, "param key"));
}

std::string CExtractImpl::formatParamKey(const CSpec& spec, const InternalParamKey& key)
{
    if (!key.channelText.empty())
        return ParamKeyText::format(key);
    // An address that no entry covers comes back from this round trip without its identifier, as
    // it has no node to lead it back.
    return ParamKeyText::format(spec.toInternalKey(spec.toNodeKey(key)));
}

std::string CExtractImpl::formatPublicParamKey(const CSpec& spec, const PublicParamKey& key)
{
    return formatParamKey(spec, spec.toInternalKey(key));
}

bool CExtractImpl::validateParamKey(const CSpec& spec, const InternalParamKey& key)
{
    // A key with channel text passes before any look-up. For others the look-up can report an
    // invalid key itself, ahead of the message below.
    if (!key.channelText.empty() || spec.hasEntry(spec.toInternalKey(spec.toNodeKey(key))))
        return true;
    reportError((boost::format("Invalid parameter information (identifier = %1%, adr_x = %2%, adr_y = %3%)") %
                 key.identifier % key.adrX % key.adrY)
                    .str());
    return false;
}

bool CExtractImpl::validatePublicParamKey(const CSpec& spec, const PublicParamKey& key)
{
    if (!key.channelText.empty() || spec.hasEntry(spec.toInternalKey(key)))
        return true;
    reportError((boost::format("Invalid parameter information (node = %1%, channel_x = %2%, channel_y = %3%)") %
                 key.node % key.channelX % key.channelY)
                    .str());
    return false;
}

} // namespace Device

// The editor's drop import in QZCController: parameters dragged out of the
// design tools become widget property dictionaries.

#include "Controller/QZCController.h"

#include "Controller/CommandAddress.h"
#include "Controller/DecimalText.h"
#include "Controller/DragAndDropParser.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeys.h"

#include <boost/algorithm/string/split.hpp>

#include <cstdio>

namespace {

// Two component families write their identifiers differently in the payload and need their own
// readers; other models share the general one.
std::string parameterIdentifier(const std::string& model, const std::string& payload, int n)
{
    if (model == kComponentMixingEngine)
        return DragAndDropParser::getParamIdentifierZGN(payload, n);
    if (model == kComponentMatrixProcessor)
        return DragAndDropParser::getParamIdentifierQJW(payload, n);
    return DragAndDropParser::getParamIdentifier(payload, n);
}

// The matrix processors whose parameter addresses carry the y channel in
// the x place of the address: the third segment from the end is "%x".
bool hasChannelInAddressSegment(const SubController& spec, const std::string& model, const std::string& dropType,
                                ParamQuery query)
{
    if ((model != "QRV3" && model != "QRV5-D" && model != "QJW7-D") || dropType != "parameter")
        return false;
    query["x"] = 0;
    query["y"] = 0;
    std::vector<std::string> segments;
    const std::string address = spec.getCommandAddress(model, spec.getParamKey(query));
    boost::split(segments, address, [](char c) { return c == '/'; });
    // An address such as "/a/%x/b/c" splits into five segments, the first one empty, and segment 2
    // is "%x", so it qualifies. The size test keeps the subtraction from wrapping on short
    // addresses.
    return segments.size() >= 3 && segments[segments.size() - 3] == "%x";
}

// The payload gives the unit id in decimal, but makeDeviceId reads hexadecimal. "26" becomes "1A",
// which is read back as 26. A missing or negative number gives an empty text and so device id 0.
std::string unitIdText(const std::string& decimal)
{
    const std::optional<std::int32_t> unitId = leadingDecimal(decimal);
    if (!unitId || *unitId < 0)
        return std::string();
    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(*unitId));
    return text;
}

} // namespace

// Appends one dictionary for each usable parameter. False means an invalid payload or no device
// specification; true does not promise that anything was added.
bool QZCController::importDroppedParameters(const std::string& payload, DictionaryTypeList& dictionaries) const
{
    if (!DragAndDropParser::isValidData(payload) || !m_subController)
        return false;
    const int count = DragAndDropParser::getWidgetCount(payload);
    // Parameters in the payload are counted from 1. One without channel texts ends the import and
    // keeps those already added, while one without a parameter key is just skipped.
    for (int n = 1; n <= count; ++n) {
        const std::string model = DragAndDropParser::getModel(payload, n);
        ParamQuery query{{"model", model}, {"identifier", parameterIdentifier(model, payload, n)}};
        DragAndDropParser::fillParserKeys(query, payload, n);
        const std::string xText = DragAndDropParser::getX(payload, n);
        const std::string yText = DragAndDropParser::getY(payload, n);
        const std::string dropType = DragAndDropParser::getWidgetType(payload, n);
        if (xText.empty() || yText.empty())
            break;
        const std::string identifier = paramQueryGetString(query, "identifier");
        const std::int32_t x =
            m_subController->getChannelOfIdentifierX(model, identifier, leadingDecimal(xText).value_or(0));
        const std::int32_t y =
            m_subController->getChannelOfIdentifierY(model, identifier, leadingDecimal(yText).value_or(0));
        // Here the y channel takes the x place and y becomes 0. With x 3 and y 7 the query carries
        // 7 and 0 instead of 3 and 7. This must happen before getParamKey, which reads the query.
        if (hasChannelInAddressSegment(*m_subController, model, dropType, query)) {
            query["x"] = y;
            query["y"] = 0;
        } else {
            query["x"] = x;
            query["y"] = y;
        }
        const std::string paramKey = m_subController->getParamKey(query);
        if (paramKey.empty())
            continue;
        const std::uint32_t deviceId =
            makeDeviceId(model, unitIdText(paramQueryGetString(query, "KeyParserDeviceUnitID")));
        // Stored before formatCommandAddress receives the query below.
        query["KeyParamDeviceSpecAddress"] = m_subController->getCommandAddress(model, paramKey);
        std::string label = paramQueryGetString(query, "KeyParserCompLabel");
        if (label.empty())
            label = paramQueryGetString(query, "KeyParserSnapGroupName");
        DictionaryType properties;
        properties.set(WIDGET_CONTROL_MODEL, 0, model);
        properties.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, formatCommandAddress(model, query));
        properties.set(WIDGET_CONTROL_DEVICEID, 0, deviceIdToPropertyValue(deviceId));
        properties.set(WIDGET_CONTROL_PARAMETERID, 0, paramKey);
        properties.set(WIDGET_CONTROL_ASPECT, 0, m_subController->getAspect(model, paramKey));
        properties.set(WIDGET_CONTROL_BEHAVIOR, 0, m_subController->getBehavior(model, paramKey));
        properties.set(WIDGET_CONTROL_COMPONENTLABEL, 0, label);
        dictionaries.push_back(std::move(properties));
    }
    return true;
}

/*
 * Runs lookups on one model and drops most of the answers, so a run shows only that the calls
 * return, not that they answer correctly. Answers that are kept feed later calls: node names lead
 * to first keys, and channel names and labels become the selection from which a key is built. The
 * walk over the nodes goes through the same two public methods that a caller can use directly for
 * a single node or key text. The extract is held by reference and must outlive the object.
 */
#pragma once

#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/ParamQuery.h"
#include "DeviceSpec/SubController.h"

#include <cstddef>
#include <set>
#include <string>

// Asks the device specification of one model every question the controller
// asks about a parameter key and its node, so that a loaded folder or a key
// text meets every lookup behind them.
class SpecQueries
{
public:
    SpecQueries(const Device::CExtract& extract, std::string model) : m_extract(extract), m_sub(extract), m_model(std::move(model)) {}

    // Every node of the model (at most `most`), through its first key.
    void everyNode(std::size_t most)
    {
        std::set<std::string> nodes;
        ParamQuery query{{"model", m_model}};
        m_extract.getNodeNames(nodes, query);
        Device::PropertyTree appearance;
        m_sub.getAppearanceTree(appearance, m_model);
        Device::TextList ids;
        m_sub.getAutoIdRange(ids, m_model);
        m_sub.isInAutoIdRange(m_model, 1);
        for (const std::string& node : nodes) {
            // Tested before the decrement, so a limit of 2 handles two nodes and stops at the
            // third; 0 handles none, though the model-wide questions above have still been asked.
            // The set is sorted, so a cut keeps the lowest names.
            if (most-- == 0)
                break;
            aboutNode(node);
            // The key is passed on unchecked, whatever the lookup gave for this node.
            key(m_sub.getFirstParamKeyOfNode(m_model, node));
        }
    }

    void aboutNode(const std::string& node)
    {
        m_sub.getNameByNode(m_model, node);
        m_sub.getTableMeansByNode(m_model, node);
        m_sub.getPhysicalValuesByNode(m_model, node);
        m_sub.isSingleChannelByNode(m_model, node);
        Device::PropertyTree description;
        m_sub.writeNodeDescription(description, m_model, node);
        ChannelSelection selection;
        // Both axes are filled in before the key is made; if they share a channel name, a single
        // entry remains.
        for (const bool isX : {true, false})
            selection[m_sub.getChannelNameByNode(m_model, node, isX)] = "2";
        m_sub.makeParamKeyForNode(m_model, node, selection);
    }

    // Every question about one key text.
    void key(const std::string& paramKey)
    {
        m_sub.getName(m_model, paramKey);
        m_sub.getCommandAddress(m_model, paramKey);
        m_sub.getInputUnit(m_model, paramKey);
        m_sub.isReadOnly(m_model, paramKey);
        for (const char* text : {"1", "-6.0dB", "dB", "", "On"}) {
            m_sub.translateValue(m_model, paramKey, text);
            m_sub.contactValueForPhysical(m_model, paramKey, text);
            m_sub.contactValueFromText(m_model, paramKey, text);
            m_sub.indexOfPhysicalValue(m_model, paramKey, text);
        }
        // The upper two are edges for signed arithmetic: 0x7FFFFFFF is the largest 32-bit int, and
        // 0xFFFFFFFF turns into -1 when narrowed to one and wraps to 0 when one is added.
        for (const std::uint32_t index : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            m_sub.getContactValueAt(m_model, paramKey, index);
            m_sub.getPhysicalValueAt(m_model, paramKey, index);
        }
        for (const std::int32_t value : {0, 1, -1, 2147483647})
            m_sub.physicalValueForContact(m_model, paramKey, value);
        m_sub.getPhysicalValueAtRatio(m_model, paramKey, 0.5f);
        m_sub.getFirstPhysicalValue(m_model, paramKey);
        m_sub.getLastPhysicalValue(m_model, paramKey);
        // One map serves all three levels, so each later call receives it as the previous one left
        // it.
        Device::CoefficientMap scale;
        for (const char* level : {"a", "b", "c"})
            m_sub.getScaleMap(scale, m_model, paramKey, level);
        ParamQuery properties;
        m_sub.getSourceWidgetProperties(properties, m_model, paramKey);
        channels(paramKey);
    }

private:
    void channels(const std::string& paramKey)
    {
        Device::ChannelCaptionList captions;
        m_sub.getChannelCaptions(captions, m_model, paramKey);
        ParamQuery addresses;
        m_sub.getParamKeyChannels(addresses, m_model, paramKey);
        ChannelSelection selection;
        for (const bool isX : {true, false}) {
            m_sub.getChannelNum(m_model, paramKey, isX);
            m_sub.getChannelCountTable(m_model, paramKey, isX);
            m_sub.getChannelLabel(m_model, paramKey, isX);
            const std::string name = m_sub.getChannelName(m_model, paramKey, isX);
            Device::TextList labels;
            m_sub.listChannelLabels(labels, m_model, paramKey, name);
            // back() needs a non-empty list, hence the fallback "1"; with labels "1", "2", "8" the
            // selection takes "8".
            selection[name] = labels.empty() ? "1" : labels.back();
        }
        m_sub.makeParamKeyForSameNode(m_model, paramKey, selection);
    }

    const Device::CExtract& m_extract;
    SubController m_sub;
    const std::string m_model;
};

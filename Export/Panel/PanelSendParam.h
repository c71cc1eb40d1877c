#pragma once

#include "Export/Panel/PanelParamSdOneshot.h"
#include "Model/SchemaRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QZTExport {

// The sending side of a widget's device binding: the addresses it sends to
// and how its values are formed.
class PanelSendParam : public SchemaRecord<PanelSendParam>
{
public:
    PanelSendParam() { reset(); }

    std::vector<std::string> Param;
    std::int32_t Upper = 100;
    std::int32_t Lower = 0;
    std::int32_t StartPos = 0;
    std::int32_t SplitPos = 50;
    std::int32_t Step = 10;
    std::int32_t UserAgentType = 0;
    std::int32_t IndicatorMode = 0;
    Owned<PanelParamSdOneshot> SdOneshot;

    // Back to the values of a new record: bounds 100 and 0, step 10, start
    // 0, split 50, no address, codes 0, no direct-play settings.
    void reset();
    // Entry `index` of Param, or the empty text when Param is empty; the
    // caller keeps the index below the entry count otherwise.
    std::string getParam(std::size_t index) const;
    // Replaces the direct-play settings (null removes them).
    void setSdOneshot(std::unique_ptr<PanelParamSdOneshot> settings) { SdOneshot.reset(std::move(settings)); }

    // Attributes Upper, Lower, StartPos, Step, SplitPos, UserAgentType,
    // IndicatorMode; one Param element per address; element SdOneshot.
    void writeSendParam(Tree& node) const { write(node); }

    static const XmlSchema<PanelSendParam>& schema();
};

} // namespace QZTExport

#pragma once

#include "Export/Panel/PanelReceiveParam.h"
#include "Export/Panel/PanelSendParam.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The device binding of a widget: the device and what is sent to and
// received from it.
class PanelParameter : public SchemaRecord<PanelParameter>
{
public:
    Owned<PanelSendParam> Send = makeOwned<PanelSendParam>();
    Owned<PanelReceiveParam> Receive = makeOwned<PanelReceiveParam>();
    std::uint32_t DeviceId = 0;
    bool OnOffInversed = false;

    // A binding to nothing: the sending side reset, the receiving side with
    // tooltip type 1 and no address, device 0, not inverted.
    void initialize();

    // Attributes DeviceId, OnOffInversed; elements Send, Receive. Reading
    // also takes the device id from an attribute spelt "deviceId".
    void writeParameter(Tree& node) const { write(node); }

    static const XmlSchema<PanelParameter>& schema();
};

} // namespace QZTExport

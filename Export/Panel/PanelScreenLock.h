#pragma once

#include "Export/Panel/PanelColor.h"
#include "Export/Panel/PanelImageRef.h"
#include "Export/Panel/PanelSettings.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// The screen lock of a touch-panel controller.
class PanelScreenLock : public SchemaRecord<PanelScreenLock>
{
public:
    explicit PanelScreenLock(std::int32_t lockTime = 60, bool enable = false)
        : ScreenLockTime(lockTime), Enable(enable)
    {
    }

    std::int32_t ScreenLockTime; // idle seconds before the screen locks
    bool Enable;
    std::string ScreenUnlockCode = PanelSettings::defaultUnlockCode();
    Owned<PanelImageRef> Image = makeOwned<PanelImageRef>();
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    // The record a ScreenLock element of a file is read into: lock time 60,
    // disabled, no unlock code, no image and no colour; the element gives
    // the rest.
    static std::unique_ptr<PanelScreenLock> forReading();

    // Attributes ScreenLockTime, Enable; elements ScreenUnlockCode, Image,
    // Color.
    void writeScreenLock(Tree& node) const { write(node); }

    static const XmlSchema<PanelScreenLock>& schema();
};

} // namespace QZTExport

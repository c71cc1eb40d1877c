#pragma once

#include "Model/ColorInfo.h"
#include "Model/ImageInfoRef.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The screen lock of the project or of one controller.
class ScreenLockInfo : public SchemaRecord<ScreenLockInfo>
{
public:
    ScreenLockInfo() = default;
    ScreenLockInfo(std::int32_t lockTime, bool enable) : ScreenLockTime(lockTime), Enable(enable) {}

    std::int32_t ScreenLockTime = 30; // idle seconds before the screen locks
    bool Enable = false;
    std::string ScreenUnlockCode;
    Owned<ImageInfoRef> Image = makeOwned<ImageInfoRef>();
    Owned<ColorInfo> Color = makeOwned<ColorInfo>(40, 40, 40, 255);

    std::string getScreenUnlockCode() const { return ScreenUnlockCode; }

    static const XmlSchema<ScreenLockInfo>& schema();
};

/*
 * Ties the screen lock's fields to their XML names in one table, built on the first call and then
 * shared by the reading, writing and cloning that SchemaRecord provides.
 */
#include "Model/ScreenLockInfo.h"

const XmlSchema<ScreenLockInfo>& ScreenLockInfo::schema()
{
    using S = XmlSchema<ScreenLockInfo>;
    static const S schema = S()
                                .integer("ScreenLockTime", S::Attribute, &ScreenLockInfo::ScreenLockTime)
                                .boolean("Enable", S::Attribute, &ScreenLockInfo::Enable)
                                .text("ScreenUnlockCode", S::Element, &ScreenLockInfo::ScreenUnlockCode)
                                .object("Image", &ScreenLockInfo::Image)
                                .object("Color", &ScreenLockInfo::Color);
    return schema;
}

/*
 * Describes how a screen lock maps to XML attributes and elements, and supplies the blank record
 * that reading starts from.
 */
#include "Export/Panel/PanelScreenLock.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

std::unique_ptr<PanelScreenLock> PanelScreenLock::forReading()
{
    auto lock = std::make_unique<PanelScreenLock>();
    // The constructor has already filled in the default code, image and colour; left in place,
    // they would pass for values of an element that lacks them.
    lock->ScreenUnlockCode.clear();
    lock->Image.reset();
    lock->Color.reset();
    return lock;
}

const XmlSchema<PanelScreenLock>& PanelScreenLock::schema()
{
    using S = XmlSchema<PanelScreenLock>;
    static const S schema = [] {
        S s;
        s.integer("ScreenLockTime", S::Attribute, &PanelScreenLock::ScreenLockTime)
            .boolean("Enable", S::Attribute, &PanelScreenLock::Enable)
            .text("ScreenUnlockCode", S::Element, &PanelScreenLock::ScreenUnlockCode);
        childItem(s, "Image", &PanelScreenLock::Image);
        return childItem(s, "Color", &PanelScreenLock::Color);
    }();
    return schema;
}

} // namespace QZTExport

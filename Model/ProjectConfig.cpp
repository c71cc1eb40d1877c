/*
 * Writes a project's Config header, in which controllers appear only as an order, maps the whole
 * configuration to XML, and detaches a settings image from the places that refer to it. The
 * detaching walk runs from the project's screen lock down through controllers and pages to
 * widgets, and leaves the id comparison to the references.
 */
#include "Model/ProjectConfig.h"

void ProjectConfig::writeHeader(Tree& parent) const
{
    writeHeader(parent, Controllers ? Controllers->ControllerOrder : std::vector<std::int32_t>());
}

void ProjectConfig::writeHeader(Tree& parent, const std::vector<std::int32_t>& controllerOrder) const
{
    Tree& config = addElement(parent, "Config");
    addAttribute(config, "FileFormatVersion", intToString(FileFormatVersion));
    addElement(config, "Application", Application);
    if (Global)
        Global->write(addElement(config, "Global"));
    // Static call: the order comes from the argument, and the held list decides only whether the
    // element is written.
    if (Controllers)
        PanelsInfo::writeOrder(addElement(config, "Controllers"), controllerOrder);
}

namespace {

void detachFromScreenLock(const Owned<ScreenLockInfo>& lock, std::int32_t imageId)
{
    if (lock && lock->Image)
        lock->Image->initializeBySettingsImageId(imageId);
}

void detachFromPage(PageInfo& page, std::int32_t imageId)
{
    if (page.Global && page.Global->Background && page.Global->Background->Image)
        page.Global->Background->Image->initializeBySettingsImageId(imageId);
    // The background is dealt with before this return, so a page without widgets still has it
    // detached.
    if (!page.Widgets)
        return;
    for (const auto& widget : page.Widgets->widgets) {
        if (widget)
            widget->detachSettingsImage(imageId);
    }
}

} // namespace

// Changes references only: the image itself stays in Images. The walk follows the records and not
// the order lists, so a page absent from PageOrder is reached too.
void ProjectConfig::detachImageIdFromAllSettingsImages(std::int32_t imageId)
{
    // -1 stands for no image, so there is nothing to detach.
    if (imageId == -1)
        return;
    if (Global)
        detachFromScreenLock(Global->ScreenLock, imageId);
    if (!Controllers)
        return;
    for (const auto& panel : Controllers->panels) {
        // Each level can be null. Skipping with continue, not return, lets the remaining
        // controllers still be handled.
        if (!panel)
            continue;
        if (panel->Global)
            detachFromScreenLock(panel->Global->ScreenLock, imageId);
        if (!panel->Pages)
            continue;
        for (const auto& page : panel->Pages->pages) {
            if (page)
                detachFromPage(*page, imageId);
        }
    }
}

const XmlSchema<ProjectConfig>& ProjectConfig::schema()
{
    using S = XmlSchema<ProjectConfig>;
    static const S schema = S()
                                .integer("FileFormatVersion", S::Attribute, &ProjectConfig::FileFormatVersion)
                                .text("Application", S::Element, &ProjectConfig::Application)
                                .object("Global", &ProjectConfig::Global)
                                .object("Controllers", &ProjectConfig::Controllers)
                                .object("Images", &ProjectConfig::Images)
                                .object("Devices", &ProjectConfig::Devices);
    return schema;
}

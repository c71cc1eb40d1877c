/*
 * Finds where an image or a device is still referenced inside one controller, and puts stored
 * lists in order. The image check tries the two screen locks first and only then walks the pages;
 * on a page the background comes before the widgets, whose designs supply their own lists of
 * references. The yes-or-no questions reuse the collecting functions with `all` false, so the
 * search ends at the first match. The collected pointers own nothing and must not outlive the
 * model records they point into.
 */
#include "Model/Container/ProjectUsage.h"

#include "Model/DevicesInfo.h"
#include "Model/PanelsInfo.h"
#include "Model/ProjectGlobal.h"
#include "Model/RecordList.h"

namespace {

bool screenLockShows(const Owned<ScreenLockInfo>& lock, std::int32_t imageId)
{
    return lock && lock->Image && lock->Image->ImageId == imageId;
}

// Appends the references naming the image; false once the first is found
// when only the first is wanted.
bool collect(const std::vector<ImageInfoRef*>& candidates, std::int32_t imageId, bool all,
             std::vector<ImageInfoRef*>& found)
{
    for (ImageInfoRef* image : candidates) {
        // Entries may be null: collectPageImageRefs passes the background's image pointer without
        // testing it.
        if (image && image->ImageId == imageId) {
            found.push_back(image);
            if (!all)
                return false;
        }
    }
    return true;
}

} // namespace

std::vector<const PanelInfo*> controllersInStoredOrder(const PanelsInfo& panels)
{
    return recordsInOrder(panels.panels, panels.ControllerOrder, [](const PanelInfo& panel) { return panel.ControllerId; });
}

std::vector<const PageInfo*> pagesInStoredOrder(const PagesInfo& pages)
{
    return recordsInOrder(pages.pages, pages.PageOrder, [](const PageInfo& page) { return page.PageId; });
}

bool isImageIdInUse(const ProjectGlobal* project, const PanelGlobal* controller, const PagesInfo* pages,
                    std::int32_t imageId)
{
    if (project && screenLockShows(project->ScreenLock, imageId))
        return true;
    if (controller && screenLockShows(controller->ScreenLock, imageId))
        return true;
    if (!pages)
        return false;
    for (const PageInfo* page : pagesInStoredOrder(*pages)) {
        // An empty result means this page does not name the image; with `all` false the widget
        // walk behind it stops at the first match.
        if (!collectPageImageRefs(*page, imageId, false).empty())
            return true;
    }
    return false;
}

bool isDeviceIdInUse(const PagesInfo* pages, std::uint32_t devId)
{
    if (!pages)
        return false;
    for (const PageInfo* page : pagesInStoredOrder(*pages)) {
        if (!page->Widgets)
            continue;
        for (const auto& widget : page->Widgets->widgets) {
            if (!widget || !widget->Parameter)
                continue;
            for (std::size_t slot = 0; slot < WidgetParamInfo::SlotCount; ++slot) {
                // Unassigned slots are compared too, so asking for id 0 gives true as soon as one
                // widget has a free slot.
                if (widget->Parameter->slot(slot).DeviceId == devId)
                    return true;
            }
        }
    }
    return false;
}

std::vector<ImageInfoRef*> collectPageImageRefs(const PageInfo& page, std::int32_t imageId, bool all)
{
    std::vector<ImageInfoRef*> found;
    const PageGlobal* global = page.Global.get();
    if (global && global->Background && !collect({global->Background->Image.get()}, imageId, all, found))
        return found;
    // With `all` false, `found` is still empty here, because a background match has already
    // returned.
    std::vector<ImageInfoRef*> widgets = collectWidgetImageRefs(page.Widgets.get(), imageId, all);
    found.insert(found.end(), widgets.begin(), widgets.end());
    if (!all && found.size() > 1)
        found.resize(1);
    return found;
}

std::vector<ImageInfoRef*> collectWidgetImageRefs(const WidgetsInfo* widgets, std::int32_t imageId, bool all)
{
    std::vector<ImageInfoRef*> found;
    if (!widgets)
        return found;
    for (const auto& widget : widgets->widgets) {
        const WidgetDesign* design = widget ? widget->design() : nullptr;
        // collect gives false only for a match with `all` false, so a full collection never leaves
        // the loop early.
        if (design && !collect(design->imageReferences(), imageId, all, found))
            break;
    }
    return found;
}

std::vector<std::uint32_t> filterDeviceOrder(const std::vector<std::uint32_t>& ids, const DevicesInfo& devices)
{
    std::vector<std::uint32_t> kept;
    for (std::uint32_t id : ids) {
        // An id listed twice is kept twice; only ids without a device are dropped.
        if (devices.findDeviceInfo(id))
            kept.push_back(id);
    }
    return kept;
}

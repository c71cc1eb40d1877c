// Editing the open project in QZCController: controllers, pages, copies,
// merged sections, and the widget types a touch-panel controller allows.
// GUI thread. Structural changes happen under the project lock; the file
// observers hear of them after it is released.

#include "Controller/QZCController.h"

#include "Controller/IFileObserver.h"
#include "Controller/NumberedName.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/Enumerations.h"
#include "Model/ProjectRoot.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Page ids run from 0 to 49, so the limit on the number of pages is also the bound of the id
// search.
constexpr int kMaximumPages = 50;
constexpr int kMaximumPanels = 20;
// The controller type that gets its own page sizes, a fallback page and a restricted set of widget
// types below.
constexpr int kTouchPanel = 2;
// Enough candidates for every sibling title to be taken once.
constexpr int kMaximumTitleAttempts = 1000;

// The nominal pixel size of a controller page by aspect ratio and type.
std::pair<int, int> pageBaseSize(int controllerType, const std::string& aspectRatio)
{
    const bool touchPanel = controllerType == kTouchPanel;
    // Each entry holds two sizes, the first for a touch panel and the second for other controller
    // types. A 4X3 page is 1024 by 768 on a touch panel and 4096 by 3072 elsewhere, while 16X10,
    // 16X9 and 3X2 have equal halves.
    static const std::map<std::string, std::pair<std::pair<int, int>, std::pair<int, int>>> sizes{
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3", {{1024, 768}, {4096, 3072}}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X10", {{3840, 2400}, {3840, 2400}}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9", {{3840, 2160}, {3840, 2160}}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2", {{3000, 2000}, {3000, 2000}}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4", {{768, 1024}, {3072, 4096}}},
    };
    const auto found = sizes.find(aspectRatio);
    // A ratio missing from the table gets the same size for either kind of controller, so the
    // caller receives usable dimensions instead of an error.
    if (found == sizes.end())
        return {1024, 768};
    return touchPanel ? found->second.first : found->second.second;
}

// The smallest id in 0..limit-1 that none of the ids uses; -1 when all are.
template <class Ids>
int smallestFreeId(const Ids& ids, int limit)
{
    // With ids 0, 1 and 3 the loop stops at 2. Ids outside the range stay in the set but match no
    // candidate, and duplicates collapse.
    std::set<int> used(ids.begin(), ids.end());
    for (int id = 0; id < limit; ++id) {
        if (!used.count(id))
            return id;
    }
    // The two callers turn away a full list first, and fewer than `limit` ids cannot fill `limit`
    // places, so for them the loop finds a gap.
    return -1;
}

// The first title of `title`'s numbered sequence that `isUsed` rejects not.
template <class IsUsed>
std::string firstFreeNumberedName(const std::string& title, IsUsed isUsed)
{
    std::string candidate;
    // The search starts from the name derived from the title; the title itself is not tried first.
    makeNextNumberedName(title, candidate);
    // An empty candidate ends the search before `isUsed` is asked and is returned as it is. The
    // attempt count keeps the loop finite even if every candidate is taken.
    for (int attempt = 0; attempt < kMaximumTitleAttempts && !candidate.empty() && isUsed(candidate); ++attempt) {
        // A separate string keeps the call from reading and writing `candidate` at the same time.
        std::string next;
        makeNextNumberedName(candidate, next);
        candidate = next;
    }
    return candidate;
}

// Every image reference of a controller naming the image: its screen lock,
// its pages' backgrounds and its widgets' designs.
std::vector<ImageInfoRef*> imageRefsOfPanel(const PanelInfo& panel, std::int32_t imageId)
{
    // The pointers lead into the panel's own objects, so a caller can change `ImageId` through
    // them although the panel comes in as const. They hold only until the panel or the part they
    // point into is destroyed or replaced.
    std::vector<ImageInfoRef*> found;
    if (panel.Global && panel.Global->ScreenLock && panel.Global->ScreenLock->Image
        && panel.Global->ScreenLock->Image->ImageId == imageId)
        found.push_back(panel.Global->ScreenLock->Image.get());
    if (!panel.Pages)
        return found;
    for (const auto& page : panel.Pages->pages) {
        if (!page)
            continue;
        const std::vector<ImageInfoRef*> ofPage = collectPageImageRefs(*page, imageId, true);
        found.insert(found.end(), ofPage.begin(), ofPage.end());
    }
    return found;
}

} // namespace

// ---- Free ids and unique titles -----------------------------------------------------

int QZCController::findFreePageId(int panelId) const
{
    // No lock is taken here. addPage and copyPage call this under the project lock and keep it
    // until the new page is inserted, or two threads could be given the same id.
    const PagesInfo* pages = getPagesInfo(panelId);
    // A null entry counts towards the limit here, though it adds no id to the list below.
    if (!pages || static_cast<int>(pages->pages.size()) >= kMaximumPages)
        return -1;
    std::vector<int> ids;
    for (const auto& page : pages->pages) {
        if (page)
            ids.push_back(page->PageId);
    }
    return smallestFreeId(ids, kMaximumPages);
}

// The panel counterpart of findFreePageId, with ids 0 to 19. Gaps are filled first: with panels 0
// and 2 in the project the next one gets 1, so the id of a removed panel comes back into use.
int QZCController::findFreePanelId() const
{
    const PanelsInfo* panels = getPanelsInfo();
    if (!panels || static_cast<int>(panels->panels.size()) >= kMaximumPanels)
        return -1;
    std::vector<int> ids;
    for (const auto& panel : panels->panels) {
        if (panel)
            ids.push_back(panel->ControllerId);
    }
    return smallestFreeId(ids, kMaximumPanels);
}

std::string QZCController::makeUniquePageTitle(int panelId, const std::string& title) const
{
    // isPageTitleUnused answers the opposite of what the search asks, hence the negation. The test
    // is made for one controller, whose id the lambda passes along with each candidate.
    return firstFreeNumberedName(title, [&](const std::string& candidate) {
        return !isPageTitleUnused(panelId, candidate);
    });
}

std::string QZCController::makeUniquePanelTitle(const std::string& title) const
{
    return firstFreeNumberedName(title, [&](const std::string& candidate) { return !isPanelNameUnused(candidate); });
}

// ---- Controllers --------------------------------------------------------------------

std::unique_ptr<PanelInfo> QZCController::createPanel(const std::string& title, const std::string& typeText,
                                                      int panelId) const
{
    // The panel is not part of the project yet: the caller owns it until it moves it into the
    // panel list, and must have reserved the id under the same lock.
    auto panel = std::make_unique<PanelInfo>();
    panel->Title = title;
    panel->ControllerId = panelId;
    panel->Type = controllerTypeFromString(typeText);
    return panel;
}

void QZCController::addPanel(const std::string& title, const std::string& typeText, const std::string& aspectRatioText,
                             const std::string& displaySize)
{
    // Declared outside the locked block because the observers are told the id after the lock is
    // gone.
    int panelId = -1;
    {
        Guard lock(m_projectLock);
        PanelsInfo* panels = getPanelsInfo();
        panelId = findFreePanelId();
        if (!panels || panelId < 0)
            return;
        std::unique_ptr<PanelInfo> panel = createPanel(title, typeText, panelId);
        // An empty aspect ratio or display size leaves the value the new panel was constructed
        // with.
        if (!aspectRatioText.empty())
            panel->Global->DisplayAspectRatio = aspectRatioFromString(aspectRatioText);
        if (!displaySize.empty())
            panel->Global->DisplaySize = displaySize;
        panels->panels.emplace_back(std::move(panel));
        // The panel list and the order list go together: a panel entered in one needs its id in
        // the other.
        panels->ControllerOrder.push_back(panelId);
        m_modified = true;
    }
    m_fileObservers.forEach([panelId](IFileObserver& observer) { observer.panelAdded(panelId); });
}

// Moves the panels out of `given`, which is left empty, and gives each a new id and, where needed,
// a new title. Null entries and panels for which no id is left are skipped.
void QZCController::importPanels(PanelsInfo& given)
{
    std::vector<int> inserted;
    {
        Guard lock(m_projectLock);
        PanelsInfo* panels = getPanelsInfo();
        if (!panels)
            return;
        for (auto& panel : given.panels) {
            // Asked again for each panel, since the one inserted in the round before has used up
            // an id.
            const int panelId = findFreePanelId();
            if (!panel || panelId < 0)
                continue;
            if (!isPanelNameUnused(panel->Title)) {
                int number = 1;
                // If "Main" and "Main_1" are taken, the title becomes "Main_2". Panels inserted
                // earlier in this loop count too, so two imported panels with one title end up
                // with different ones.
                while (!isPanelNameUnused(panel->Title + "_" + std::to_string(number)))
                    ++number;
                panel->Title += "_" + std::to_string(number);
            }
            // The id from the other project may already be in use here, so it is replaced before
            // the panel is inserted. The order list grows in the sequence of the given vector, not
            // of the given order list.
            panel->ControllerId = panelId;
            panels->ControllerOrder.push_back(panelId);
            panels->panels.emplace_back(std::move(panel));
            inserted.push_back(panelId);
        }
        given.panels.clear();
        given.ControllerOrder.clear();
        m_modified = true;
    }
    // The ids were gathered under the lock because `given` is empty by now; each inserted panel is
    // announced separately.
    for (const int panelId : inserted)
        m_fileObservers.forEach([panelId](IFileObserver& observer) { observer.panelCopied(panelId); });
}

void QZCController::removePanel(int panelId)
{
    {
        Guard lock(m_projectLock);
        PanelsInfo* panels = getPanelsInfo();
        if (!panels)
            return;
        panels->removePanelInfo(panelId);
        // findFreePanelId can hand this id to the next new panel, so records kept under it must
        // not outlive the panel.
        m_repairedBindings.forgetPanel(panelId);
        m_modified = true;
    }
    m_fileObservers.forEach([panelId](IFileObserver& observer) { observer.panelRemoved(panelId); });
}

void QZCController::copyPanel(int panelId)
{
    int newId = -1;
    {
        Guard lock(m_projectLock);
        m_modified = true;
        PanelsInfo* panels = getPanelsInfo();
        const PanelInfo* original = getPanelInfo(panelId);
        newId = findFreePanelId();
        if (!panels || !original || newId < 0)
            return;
        // The clone still carries the original's id and title, and both are replaced before it
        // enters the list.
        std::unique_ptr<PanelInfo> copy = original->clone();
        copy->ControllerId = newId;
        // The title is searched while the copy is still outside the list, so the copy does not
        // count as a user of the name.
        copy->Title = makeUniquePanelTitle(original->Title);
        panels->panels.emplace_back(std::move(copy));
        panels->ControllerOrder.push_back(newId);
    }
    m_fileObservers.forEach([newId](IFileObserver& observer) { observer.panelCopied(newId); });
}

void QZCController::duplicatePanels(const std::vector<int>& panelIds)
{
    // Each copy takes the lock and tells the observers on its own, so the panels are not added as
    // one unit. Once the ids run out, the remaining calls add nothing.
    for (const int panelId : panelIds)
        copyPanel(panelId);
}

// ---- Pages ------------------------------------------------------------------------

std::unique_ptr<PageInfo> QZCController::createPage(int panelId, const std::string& title, int pageId) const
{
    auto page = std::make_unique<PageInfo>();
    page->Title = title;
    page->PageId = pageId;
    const PanelGlobal* controller = getPanelGlobal(panelId);
    // Without the controller's settings there is nothing to derive from, so the page keeps its
    // default settings with just title and id filled in.
    if (!controller)
        return page;
    const int type = getControllerType(panelId);
    const std::string aspectRatio = getPanelAspectRatioText(panelId);
    PageGlobal& settings = *page->Global;
    settings.DisplayAspectRatio = aspectRatioFromString(aspectRatio);
    settings.DisplaySize = controller->DisplaySize;
    // The pixel size follows from type and aspect ratio, not from the display size copied above: a
    // 16X9 page becomes 3840 by 2160.
    std::tie(settings.Width, settings.Height) = pageBaseSize(type, aspectRatio);
    if (type == kTouchPanel && settings.Grid) {
        settings.Grid->CellWidth = 5;
        if (settings.Grid->Color)
            settings.Grid->Color->Alpha = 100;
    }
    return page;
}

void QZCController::addPage(int panelId, const std::string& title)
{
    int pageId = -1;
    {
        Guard lock(m_projectLock);
        PagesInfo* pages = getPagesInfo(panelId);
        pageId = findFreePageId(panelId);
        if (!pages || pageId < 0)
            return;
        // Announced before the insertion, so observers still see the old state. The project lock
        // is held here; being recursive, it can be taken again by an observer on this thread.
        m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
        pages->pages.emplace_back(createPage(panelId, title, pageId));
        pages->PageOrder.push_back(pageId);
        // Tested after the insertion, so a size of 1 means this is the first page. It becomes the
        // home page and, on a touch panel, the fallback page as well.
        if (pages->pages.size() == 1) {
            pages->HomePage = pageId;
            if (getControllerType(panelId) == kTouchPanel)
                pages->FallbackPage = pageId;
        }
        m_modified = true;
    }
    m_fileObservers.forEach([=](IFileObserver& observer) { observer.pageAdded(panelId, pageId); });
}

void QZCController::removePage(int panelId, int pageId)
{
    {
        Guard lock(m_projectLock);
        PagesInfo* pages = getPagesInfo(panelId);
        if (!pages)
            return;
        // Page-control buttons stop pointing at the page.
        for (const auto& page : pages->pages) {
            if (!page || !page->Widgets)
                continue;
            // Page ids are reused, so a jump target left behind could later lead to a different
            // page. The target becomes -1 in all of this controller's pages.
            for (const auto& widget : page->Widgets->widgets) {
                if (widget)
                    widget->replacePageJumpTarget(pageId, -1);
            }
        }
        pages->removePageInfo(pageId);
        m_repairedBindings.forgetPage(panelId, pageId);
        // Read after the removal, since before it the front could still be the page being removed.
        // With an empty order list the result is -1, which then stands for no home or fallback
        // page.
        const int firstRemaining = pages->PageOrder.empty() ? -1 : pages->PageOrder.front();
        if (pages->HomePage == pageId)
            pages->HomePage = firstRemaining;
        if (getControllerType(panelId) == kTouchPanel) {
            // Home and fallback page are checked separately because they can be different pages;
            // each moves only if it was the removed one.
            if (pages->FallbackPage == pageId)
                pages->FallbackPage = firstRemaining;
            if (PageInfo* first = pages->findPageInfo(firstRemaining))
                first->PowerUserCodeEnable = false;
        }
        m_modified = true;
    }
    m_fileObservers.forEach([=](IFileObserver& observer) { observer.pageRemoved(panelId, pageId); });
}

void QZCController::setHomePage(int panelId, int pageId)
{
    bool changed = false;
    {
        Guard lock(m_projectLock);
        m_modified = true;
        PagesInfo* pages = getPagesInfo(panelId);
        if (!pages)
            return;
        pages->HomePage = pageId;
        // On a touch panel the page that becomes home has its power user code switched off, as
        // removePage does for the first remaining page.
        if (getControllerType(panelId) == kTouchPanel) {
            if (PageInfo* page = pages->findPageInfo(pageId))
                page->PowerUserCodeEnable = false;
        }
        changed = true;
    }
    if (changed)
        m_fileObservers.forEach([=](IFileObserver& observer) { observer.homePageChanged(panelId, pageId); });
}

void QZCController::copyPage(int panelId, int pageId)
{
    // Told before the lock is taken, while the project still has its old content.
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    int newId = -1;
    {
        Guard lock(m_projectLock);
        m_modified = true;
        PagesInfo* pages = getPagesInfo(panelId);
        const PageInfo* original = getPageInfo(panelId, pageId);
        newId = findFreePageId(panelId);
        if (!pages || !original || newId < 0)
            return;
        std::unique_ptr<PageInfo> copy = original->clone();
        // As in copyPanel, the cloned id and title are replaced before insertion. The title is
        // made unique within the same controller.
        copy->PageId = newId;
        copy->Title = makeUniquePageTitle(panelId, original->Title);
        pages->pages.emplace_back(std::move(copy));
        pages->PageOrder.push_back(newId);
    }
    m_fileObservers.forEach([=](IFileObserver& observer) { observer.pageCopied(panelId, newId); });
}

void QZCController::duplicatePages(int panelId, const std::vector<int>& pageIds)
{
    // Every page is copied in a call of its own, so a page id listed twice yields two copies while
    // ids are free.
    for (const int pageId : pageIds)
        copyPage(panelId, pageId);
}

// ---- Merging sections of another project --------------------------------------------

bool QZCController::importSections(PanelsInfo* panels, DevicesInfo* devices, ImagesInfo* images)
{
    // All three sections and an open project are required; otherwise the given sections stay
    // untouched.
    if (!panels || !devices || !images || !hasProject())
        return false;
    {
        Guard lock(m_projectLock);
        ImagesInfo* own = getImagesInfo();
        // Every image finds an id, or nothing is imported.
        if (!images->images.empty() && countFreeImageIds() < static_cast<int>(images->images.size()))
            return false;
        // Pairs of old and new image id, used below to redirect the references in the panels.
        std::vector<std::pair<int, int>> idPairs;
        for (auto& image : images->images) {
            // The image found in the round before has already been appended, so its id is no
            // longer free.
            const int newId = own ? findFreeImageId() : -1;
            if (!image || newId < 0)
                continue;
            // The old id has to be recorded before the next line overwrites it.
            idPairs.emplace_back(image->ImageId, newId);
            image->ImageId = newId;
            // Ownership passes to the project's image list with the raw pointer, which leaves a
            // null entry in the given list.
            own->append(image.release());
        }
        images->images.clear();
        images->totalDataSize = 0;
        // Every reference is collected before any changes, so a reference is
        // moved once even when one pair's new id is another pair's old id.
        for (const auto& panel : panels->panels) {
            if (!panel)
                continue;
            // Take the pairs 3 to 7 and 7 to 9. Changed at once, a reference to 3 would become 7
            // and then be caught by the second pair and end at 9. Collected first, it is moved to
            // 7 and stays there.
            std::vector<std::pair<ImageInfoRef*, int>> moves;
            for (const auto& [oldId, newId] : idPairs) {
                for (ImageInfoRef* reference : imageRefsOfPanel(*panel, oldId))
                    moves.emplace_back(reference, newId);
            }
            for (const auto& [reference, newId] : moves)
                reference->ImageId = newId;
        }
    }
    // The references must be redirected before this call, which moves the panels out of the given
    // section. It runs outside the block because it takes the lock itself and tells the observers
    // after releasing it.
    importPanels(*panels);
    for (const auto& device : devices->devices) {
        // Devices are passed on with the id they had, unlike images and panels, which are
        // renumbered.
        if (device)
            addDeviceWithId(device->ModelName, device->DevId);
    }
    return true;
}

// ---- Widget types of touch-panel controllers ----------------------------------------

std::string QZCController::getEffectiveWidgetType(const std::string& typeText) const
{
    // The decision depends on the current panel, which jumpToPage sets, so the same text can give
    // a different answer after a page change.
    if (getControllerType(m_currentPanelId) != kTouchPanel)
        return typeText;
    // Both resource ids and display texts are listed, so callers may pass either form and get the
    // same form back. "Dial" gives "Slider"; a text not listed is returned unchanged.
    static const std::map<std::string, std::string> replaced{
        {"ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON", "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON"},
        {"ID_RESSTR_WIDGETTYPE_DIAL", "ID_RESSTR_WIDGETTYPE_SLIDER"},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", "ID_RESSTR_WIDGETTYPE_SLIDER"},
        {"Direct Set Button", "On/Off Button"},
        {"Dial", "Slider"},
        {"Line Edit", "Slider"},
    };
    const auto found = replaced.find(typeText);
    return found == replaced.end() ? typeText : found->second;
}

bool QZCController::isPaletteItemAllowed(const std::string& itemText) const
{
    if (getControllerType(m_currentPanelId) != kTouchPanel)
        return true;
    // Matches exact display texts and refuses just these four, so an unknown item is allowed.
    // isWidgetTypeSupported works the other way round and refuses what it does not list.
    static const std::set<std::string> refused{"Device Monitor", "Recent List", "Contact List", "Dialer"};
    return refused.count(itemText) == 0;
}

bool QZCController::isWidgetTypeSupported(const std::string& typeText) const
{
    if (getControllerType(m_currentPanelId) != kTouchPanel)
        return true;
    // The dial and line edit are accepted even though getEffectiveWidgetType turns them into
    // sliders. The direct set button is missing, so it passes only after that function has turned
    // it into an on/off button.
    static const std::set<std::string> supported{
        "ID_RESSTR_WIDGETTYPE_RECALLBUTTON",
        "ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON",
        "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_INCDECBUTTON",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON",
        "ID_RESSTR_WIDGETTYPE_SLIDER",
        "ID_RESSTR_WIDGETTYPE_DIAL",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT",
        "ID_RESSTR_WIDGETTYPE_METER",
        "ID_RESSTR_WIDGETTYPE_INDICATOR",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE",
        "ID_RESSTR_WIDGETTYPE_SHAPE",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT",
        "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON",
        "ID_RESSTR_LISTS_SHAPE_RECTANGLE",
        "ID_RESSTR_LISTS_SHAPE_ELLIPSE",
        "ID_RESSTR_LISTS_SHAPE_POLYGON",
    };
    return supported.count(typeText) > 0;
}

/*
 * Builds the complete touch-panel model of one controller and delivers it as bytes or as a file.
 * exportPanelToBuffer finds the controller, lets ControllerExport fill a fresh model with global
 * settings, pages, images and devices, and has TouchPanelFile turn it into bytes.
 * exportPanelToFile runs that first and writes afterwards. Inside, failures travel as exceptions;
 * at the buffer function they become a plain false. installTouchPanelExport hooks both routes into
 * the controller as one callback.
 */
#include "Export/Conversion/PanelExport.h"

#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "Export/Conversion/ControllerExportQueries.h"
#include "Export/Conversion/ExportError.h"
#include "Export/Conversion/ExportRules.h"
#include "Export/Conversion/WidgetExport.h"
#include "Export/Panel/PanelRoot.h"
#include "Export/Panel/TouchPanelFile.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/Enumerations.h"
#include "Model/ProjectConfig.h"
#include "Model/SafeFileWriter.h"

#include <exception>

namespace QZTExport {

namespace {

// Size written for a 3:4 controller in place of the width and height stored in its settings.
constexpr std::int32_t kPortraitWidth = 768;
constexpr std::int32_t kPortraitHeight = 1024;

// Builds the touch-panel model of one controller from the project.
class ControllerExport
{
public:
    // Keeps references only, so project, controller and queries must outlive the object. The
    // controller must have its Global record, which fillGlobal and fillDevices dereference without
    // a test; exportPanelToBuffer checks it beforehand.
    ControllerExport(const ProjectConfig& project, const PanelInfo& controller, const IExportQueries& queries)
        : project_(project), controller_(controller), queries_(queries)
    {
    }

    // Raises ExportError when a step fails.
    void fill(PanelConfig& config, std::int32_t formatVersion) const
    {
        // The steps fill separate sections and none reads what another wrote. An exception from
        // one of them leaves the model half filled, so the caller has to drop it.
        config.Version = formatVersion;
        fillGlobal(*config.Global);
        fillPages(*config.Pages);
        fillImages(*config.Images);
        fillDevices(*config.Devices);
    }

private:
    void fillGlobal(QZTExport::PanelGlobal& global) const
    {
        // The leading :: picks the project model's class. Inside this namespace the bare name
        // means the touch-panel class of the same name, which is the target here.
        const ::PanelGlobal& source = *controller_.Global;
        const ProjectGlobal* projectGlobal = project_.Global.get();
        global.ReadOnlyFlag = true;
        global.ReadOnly->ExportApp = 1;
        global.ReadOnly->PowerUser = source.FileOperations;
        const bool portrait = aspectRatioToString(source.DisplayAspectRatio) == "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4";
        global.Width = portrait ? kPortraitWidth : source.Width;
        global.Height = portrait ? kPortraitHeight : source.Height;
        global.FileComment = source.getComment();
        global.AdminComment = source.getAdminComment();
        global.MenuAutoClose = source.MenuAutoClose;
        global.AutoCloseTime = source.AutoCloseTime;
        global.OfflineIndicator = source.OfflineIndicator;
        global.NoAssignIndicator = source.NoAssignIndicator;
        // Inherited codes need both the setting and a global record in the project; if that record
        // is missing, the controller's own codes are used.
        const bool projectCodes = source.getInheritSetupPassword() == "ID_RESSTR_LISTS_PASSCODESETTINGTYPE_PROJECT";
        global.AdminCode = projectCodes && projectGlobal ? projectGlobal->getAdminCode() : source.getAdminCode();
        global.PowerUserCode =
            projectCodes && projectGlobal ? projectGlobal->getPowerUserCode() : source.getPowerUserCode();
        // The lock, its unlock code included, follows the screen-lock setting.
        const ScreenLockInfo* lock = source.InheritSetupScreenlock
                                         ? (projectGlobal ? projectGlobal->ScreenLock.get() : nullptr)
                                         : source.ScreenLock.get();
        // Unlike the passcodes, an inherited lock has no fallback: if the project has none, the
        // controller's own lock is ignored and the target keeps its default values.
        if (lock) {
            PanelScreenLock& target = *global.ScreenLock;
            target.ScreenLockTime = lock->ScreenLockTime;
            target.Enable = lock->Enable;
            target.ScreenUnlockCode = lock->getScreenUnlockCode();
            target.Image.reset(makeImageRef(lock->Image.get()));
            target.Color.reset(makeColor(lock->Color.get()));
        }
    }

    void fillPages(PanelPages& pages) const
    {
        const PagesInfo* source = controller_.Pages.get();
        if (!source)
            throw ExportError("the controller has no pages");
        pages.HomePage = source->HomePage;
        pages.FallbackPage = source->FallbackPage;
        // PageOrder decides both which pages are exported and their sequence. A page the
        // controller holds but the order does not name is left out, while an id without a page
        // ends the export.
        for (const std::int32_t pageId : source->PageOrder) {
            const PageInfo* page = source->findPageInfo(pageId);
            if (!page)
                throw ExportError("the page order names page " + std::to_string(pageId) + ", which is missing");
            pages.pages.emplace_back(exportPage(*page));
            pages.PageOrder.push_back(pageId);
        }
    }

    std::unique_ptr<PanelPage> exportPage(const PageInfo& source) const
    {
        auto page = std::make_unique<PanelPage>();
        page->PageId = source.PageId;
        page->Title = source.getTitle();
        page->PowerUser = source.PowerUserCodeEnable;
        const PageGlobal* settings = source.Global.get();
        const BackgroundInfo* background = settings ? settings->Background.get() : nullptr;
        // Image and colour are set one by one instead of through makeBackground, because a page
        // without a background must come out as 0, 0, 0, 255 and not as the default white.
        page->Background->Image.reset(makeImageRef(background ? background->Image.get() : nullptr));
        page->Background->Color.reset(makeColor(background ? background->Color.get() : nullptr));
        if (!source.Widgets)
            return page;
        // A page without settings counts as 0 by 0, so only widgets that touch its origin pass the
        // test below.
        const std::int32_t width = settings ? settings->Width : 0;
        const std::int32_t height = settings ? settings->Height : 0;
        for (const Owned<WidgetInfo>& widget : source.Widgets->widgets) {
            if (!widget || !touchesPage(*widget, width, height))
                continue;
            // Null stands for a widget kind that has no touch-panel counterpart; such a widget is
            // skipped and the page goes on.
            if (std::unique_ptr<PanelWidget> converted = exportWidget(*widget, queries_))
                page->Widgets->append(std::move(converted));
        }
        return page;
    }

    // Closed bounds: a widget whose edge lies on the page edge is on it.
    static bool touchesPage(const WidgetInfo& widget, std::int32_t width, std::int32_t height)
    {
        // On a page 1024 wide, a widget at Left 1024 is kept and one at 1025 dropped; with a width
        // of 100, Left -100 is kept and -101 dropped. Widening to 64 bits comes before the minus
        // sign, so that negating the lowest 32-bit value cannot overflow.
        const auto top = static_cast<std::int64_t>(widget.Top);
        const auto left = static_cast<std::int64_t>(widget.Left);
        return top >= -static_cast<std::int64_t>(widget.Height) && left >= -static_cast<std::int64_t>(widget.Width)
               && left <= width && top <= height;
    }

    void fillImages(PanelImages& images) const
    {
        if (!project_.Images)
            return;
        // An image is exported only if the project's global settings, this controller's settings
        // or its pages use it; images used by other controllers alone stay out of the file.
        for (const Owned<ImageInfo>& image : project_.Images->images) {
            if (!image
                || !isImageIdInUse(project_.Global.get(), controller_.Global.get(), controller_.Pages.get(),
                                   image->ImageId))
                continue;
            auto exported = std::make_unique<PanelImage>();
            exported->ImageId = image->ImageId;
            exported->Title = image->getImageName();
            exported->setData(image->rawData.data(), image->rawData.size());
            images.images.emplace_back(std::move(exported));
        }
    }

    // In the reverse of the project's device order.
    void fillDevices(PanelDevices& devices) const
    {
        // The monitoring device's id is written even when the project has no device list.
        const std::uint32_t monitor = controller_.Global->MonitorDevId;
        devices.MonitorDevId = monitor;
        if (!project_.Devices)
            return;
        const std::vector<std::uint32_t>& order = project_.Devices->DeviceOrder;
        // With the order 1, 2, 3 and device 2 unused, the file lists 3, then 1. The monitoring
        // device is kept even if no page uses it. An id without a device is skipped here, whereas
        // a missing page raises an error.
        for (auto id = order.rbegin(); id != order.rend(); ++id) {
            const DeviceInfo* device = project_.Devices->findDeviceInfo(*id);
            if (!device || (*id != monitor && !isDeviceIdInUse(controller_.Pages.get(), *id)))
                continue;
            auto exported = std::make_unique<PanelDevice>();
            exported->DevId = device->DevId;
            exported->ModelName = device->getModelName();
            const std::string friendly = device->getFriendlyName();
            // A device without a friendly name is shown under its model name.
            exported->FriendlyName = friendly.empty() ? device->getModelName() : friendly;
            devices.devices.emplace_back(std::move(exported));
        }
    }

    // Borrowed for the length of one export and read through const references, which keeps the
    // project unchanged.
    const ProjectConfig& project_;
    const PanelInfo& controller_;
    const IExportQueries& queries_;
};

} // namespace

bool exportPanelToBuffer(std::int32_t controllerId, const ProjectConfig* config, std::vector<unsigned char>& bytes,
                         std::int32_t formatVersion, const IExportQueries& queries)
{
    if (!config || !config->Controllers)
        return false;
    const PanelInfo* controller = config->Controllers->findPanelInfo(controllerId);
    if (!controller || !controller->Global)
        return false;
    try {
        // The model lives inside the try block, so a half-filled one is destroyed when a step
        // throws.
        PanelRoot root;
        root.setConfig(std::make_unique<PanelConfig>());
        ControllerExport(*config, *controller, queries).fill(*root.Config, formatVersion);
        // Assigned last, after conversion and serialisation have both succeeded; this is what
        // leaves the caller's buffer untouched on failure.
        bytes = TouchPanelFile::fileBytes(root);
        return true;
    } catch (const std::exception&) {
        // Catches ExportError as well as other standard exceptions, such as a failed allocation.
        // The message is dropped and the caller learns only that the export failed.
        return false;
    }
}

bool exportPanelToFile(const std::string& path, const ProjectConfig* config, std::int32_t controllerId,
                       std::int32_t formatVersion, const IExportQueries& queries)
{
    std::vector<unsigned char> bytes;
    // The whole content is built in memory first, so a failed conversion returns before the target
    // path is touched.
    if (!exportPanelToBuffer(controllerId, config, bytes, formatVersion, queries))
        return false;
    return writeFileViaTemp(path, std::ios::binary | std::ios::trunc | std::ios::out, {},
                            [&bytes](const std::filesystem::path&, std::ofstream& stream) {
                                stream.write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
                                stream.close();
                                return true;
                            });
}

void installTouchPanelExport(QZCController& controller)
{
    // The callback holds the controller by reference and is handed to that same controller, so it
    // must not be called after the controller is gone.
    controller.setTouchPanelExport([&controller](int panelId, ProjectConfig& config, int formatVersion,
                                                 const std::string* path, std::vector<unsigned char>* bytes) {
        // Made anew for each call and used only during it.
        const ControllerExportQueries queries(controller);
        // A path takes precedence over a buffer; with neither, the callback returns false.
        if (path)
            return exportPanelToFile(*path, &config, panelId, formatVersion, queries);
        return bytes && exportPanelToBuffer(panelId, &config, *bytes, formatVersion, queries);
    });
}

void installTouchPanelExport(ControllerFacade& facade)
{
    installTouchPanelExport(facade.controller());
}

} // namespace QZTExport

/*
 * Builds copies of chosen controllers from a second project file and hands them to the open
 * project. The caller runs loadProject first, then setUp, which builds the widgets and fills the
 * device rows for the first controller. A change of the selection runs readSelection and then
 * buildRows, so the rows follow the selected controllers. clickedOk checks the limits, reads one
 * identifier from each row, and passes copies of controllers, devices and images to
 * importSections. m_rows and m_rowDeviceIds run in parallel: the same index stands for the same
 * device, one holding the editors and the other the identifier from the file.
 */
#include "View/Dialogs/DialogSelectController.h"

#include "Controller/ControllerFacade.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/ProjectRoot.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogSelectControllerTreeItems.h"
#include "View/Dialogs/GridLineDelegate.h"
#include "View/Utility/Geometry/DialogButtons.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// The device list's columns and the width each has at least.
const char* const deviceColumnHeaders[] = {"ID_RESSTR_DIALOGSELECTCONTROLLER_MODEL",
                                           "ID_RESSTR_DIALOGSELECTCONTROLLER_MATCHDEVICEBY",
                                           "ID_RESSTR_DIALOGSELECTCONTROLLER_UNITID",
                                           "ID_RESSTR_DIALOGSELECTCONTROLLER_IPADDRESS",
                                           "ID_RESSTR_DIALOGSELECTCONTROLLER_STATUS"};
// Widths before screen scaling, one for each heading above. setUp and fitDeviceColumns index this
// array by column, so a new heading needs a new width here too.
const int deviceColumnWidths[] = {120, 120, 80, 180, 100};

void inform(QWidget* parent, const char* id)
{
    CustomMessageBox::information(parent, Common::tr(QString::fromLatin1(id)));
}

// Counts by PageOrder, not by the list of pages, so a page missing from the order adds nothing and
// an id without a page is skipped. Two ordered pages with 3 and 4 widgets give 7.
int widgetCount(const PanelInfo& panel)
{
    int count = 0;
    for (const std::int32_t pageId : panel.Pages->PageOrder) {
        if (const PageInfo* page = panel.Pages->findPageInfo(pageId))
            count += static_cast<int>(page->Widgets->widgets.size());
    }
    return count;
}

// Every parameter slot of the controller's widgets that names an old id of
// the map takes its new id; all slots are read before any is changed.
void remapDeviceIds(PanelInfo& panel, const std::map<std::uint32_t, std::uint32_t>& idMap)
{
    for (const auto& page : panel.Pages->pages) {
        if (!page)
            continue;
        for (const auto& widget : page->Widgets->widgets) {
            if (!widget || !widget->Parameter)
                continue;
            for (std::size_t slot = 0; slot < WidgetParamInfo::SlotCount; ++slot) {
                auto& entry = widget->Parameter->slot(slot);
                // Each slot is looked up once, by the id it came with, so a new id is not mapped a
                // second time. With a map of 5 to 7 and 7 to 5, a slot holding 5 ends as 7 and a
                // slot holding 7 ends as 5. Ids outside the map stay as they are.
                const auto found = idMap.find(entry.DeviceId);
                if (found != idMap.end())
                    entry.DeviceId = found->second;
            }
        }
    }
}

} // namespace

DialogSelectController::DialogSelectController(QWidget* parent, ControllerFacade& controller)
    : CustomDialog(parent, true, false)
    , m_controller(controller)
    , m_defaultSize(Common::scaledSize(640), Common::scaledSize(260))
{
}

DialogSelectController::~DialogSelectController()
{
    // The rows are tree items owned by m_rows. They have to go while the tree still exists: an
    // item takes itself out of its tree when deleted, whereas a tree deleted first would delete
    // its remaining items, and m_rows would then delete them again.
    m_rows.clear();
}

// The shape of the default size: 640 by 260 before scaling, so about 2.46.
double DialogSelectController::aspectRatio() const
{
    return static_cast<double>(m_defaultSize.width()) / m_defaultSize.height();
}

// Reads into a new project that replaces the current one only on success. A failed read also drops
// a project loaded earlier, so the accessors then return null and setUp reports setUpFailed.
bool DialogSelectController::loadProject(const std::string& passCode, int accessLevel, const std::string& path)
{
    auto project = std::make_unique<ProjectRoot>();
    project->Config = makeOwned<ProjectConfig>();
    if (!m_controller.importProjectForDesign(passCode, accessLevel, path, *project)) {
        m_project.reset();
        return false;
    }
    m_project = std::move(project);
    return true;
}

// The loaded accessors build on this one and pass null along when a level is absent. What they
// return belongs to m_project, so the pointers end with the next loadProject or with
// deleteLoadedProject.
ProjectConfig* DialogSelectController::loadedConfig() const
{
    return m_project ? m_project->Config.get() : nullptr;
}

PanelsInfo* DialogSelectController::loadedControllers() const
{
    const ProjectConfig* config = loadedConfig();
    return config ? config->Controllers.get() : nullptr;
}

PanelInfo* DialogSelectController::loadedController(int controllerId) const
{
    const PanelsInfo* panels = loadedControllers();
    return panels ? panels->findPanelInfo(controllerId) : nullptr;
}

DevicesInfo* DialogSelectController::loadedDevices() const
{
    const ProjectConfig* config = loadedConfig();
    return config ? config->Devices.get() : nullptr;
}

ImagesInfo* DialogSelectController::loadedImages() const
{
    const ProjectConfig* config = loadedConfig();
    return config ? config->Images.get() : nullptr;
}

void DialogSelectController::deleteLoadedProject()
{
    m_project.reset();
}

// Null means there is no config or no device list, while an unknown controller gives an empty
// list; buildRows skips the first and finds nothing to add in the second. The devices are clones,
// so the caller may change them without touching the config.
std::unique_ptr<DevicesInfo> DialogSelectController::devicesUsedByController(const ProjectConfig* config,
                                                                             int controllerId)
{
    if (!config || !config->Devices)
        return nullptr;
    auto devices = std::make_unique<DevicesInfo>();
    const PanelInfo* panel = config->Controllers ? config->Controllers->findPanelInfo(controllerId) : nullptr;
    if (!panel)
        return devices;
    for (const auto& device : config->Devices->devices) {
        if (device && isDeviceIdInUse(panel->Pages.get(), device->DevId))
            devices->append(device->clone());
    }
    devices->DeviceOrder = filterDeviceOrder(config->Devices->DeviceOrder, *devices);
    return devices;
}

std::uint32_t DialogSelectController::setUp(QWidget*)
{
    if (!m_project)
        return setUpFailed;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(Common::scaledSize(10));
    grid->setVerticalSpacing(Common::scaledSize(5));
    grid->setContentsMargins(Common::scaledSize(10), Common::scaledSize(10), Common::scaledSize(10), 0);
    grid->addWidget(
        Common::plainLabel(Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_LABELCONTROLLERS")), this), 0,
        0);
    grid->addWidget(
        Common::plainLabel(Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_LABELDEVICES")), this), 0, 1);

    m_controllersModel = new QStandardItemModel(this);
    if (const PanelsInfo* panels = loadedControllers()) {
        for (const auto& panel : panels->panels) {
            // A null entry still gets an item, with an empty title, so that a row number in the
            // list equals the index in panels, on which readSelection relies.
            auto* item = new QStandardItem(Common::toQString(panel ? panel->getTitle() : std::string()));
            item->setEditable(false);
            m_controllersModel->appendRow(item);
        }
    }
    m_controllersView = new QListView(this);
    m_controllersView->setFixedSize(Common::scaledSize(150), Common::scaledSize(150));
    m_controllersView->setModel(m_controllersModel);
    m_controllersView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (m_controllersModel->rowCount() > 0) {
        const QModelIndex first = m_controllersModel->index(0, 0);
        // The first controller is selected before the signal is connected. Otherwise
        // clickedController would run at once and reach buildRows, which uses the device tree that
        // is only made further down.
        m_controllersView->selectionModel()->setCurrentIndex(first, QItemSelectionModel::Select);
    }
    connect(m_controllersView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DialogSelectController::clickedController);

    m_devicesTree = new QTreeWidget(this);
    m_devicesTree->setRootIsDecorated(false);
    // The height stays, but the width is only a start: it equals the sum of the five set column
    // widths, and fitDeviceColumns replaces it once the rows exist.
    m_devicesTree->setFixedSize(Common::scaledSize(600), Common::scaledSize(200));
    QStringList labels;
    for (const char* header : deviceColumnHeaders)
        labels << Common::tr(QString::fromLatin1(header));
    m_devicesTree->setColumnCount(labels.size());
    m_devicesTree->setHeaderLabels(labels);
    for (int column = 0; column < labels.size(); ++column) {
        m_devicesTree->setColumnWidth(column, Common::scaledSize(deviceColumnWidths[column]));
        if (column > 0)
            m_devicesTree->header()->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    m_devicesTree->setItemDelegate(new GridLineDelegate(m_devicesTree));
    grid->addWidget(m_controllersView, 1, 0, Qt::AlignTop);
    grid->addWidget(m_devicesTree, 1, 1, Qt::AlignTop);

    QDialogButtonBox* buttons = Common::okCancelButtonBox(
        this, &DialogSelectController::clickedOk, &DialogSelectController::clickedCancel,
        Common::tr(QStringLiteral("ID_RESSTR_DIALOGEDITTEXT_BUTTONOK")),
        Common::tr(QStringLiteral("ID_RESSTR_DIALOGEDITTEXT_BUTTONCANCEL")));
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    buttons->setContentsMargins(Common::scaledSize(10), Common::scaledSize(10), Common::scaledSize(10),
                                Common::scaledSize(10));
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid, 4);
    layout->addWidget(buttons);
    setContentLayout(layout);
    setTitle(Common::tr(QStringLiteral("ID_RESSTR_DIALOGSELECTCONTROLLER_TITLE")));
    setMinimumSize(m_defaultSize);
    resize(m_defaultSize);

    // The first selection sent no signal to this dialog, so the rows are filled by hand here.
    readSelection();
    return buildRows() ? 0 : setUpFailed;
}

// Collects the controller ids of the selected rows. With nothing selected it falls back to the
// first controller, so clearing the selection in the list still leaves that controller's devices
// on show and up for import.
void DialogSelectController::readSelection()
{
    m_selectedIds.clear();
    const PanelsInfo* panels = loadedControllers();
    if (!panels)
        return;
    for (const QModelIndex& index : m_controllersView->selectionModel()->selectedRows()) {
        const auto row = static_cast<std::size_t>(index.row());
        if (row < panels->panels.size() && panels->panels[row])
            m_selectedIds.push_back(panels->panels[row]->ControllerId);
    }
    if (m_selectedIds.empty() && !panels->panels.empty() && panels->panels.front())
        m_selectedIds.push_back(panels->panels.front()->ControllerId);
}

// Makes one row for each device the selected controllers use. A device shared by two controllers
// appears once, and one without a model name gets no row. The rows start again from the file's
// identifiers, so anything typed into them is lost when the selection changes.
bool DialogSelectController::buildRows()
{
    m_rowDeviceIds.clear();
    // Has to come before the tree's own clear, which would delete the items that m_rows still
    // owns.
    m_rows.clear();
    m_devicesTree->clear();
    for (const int controllerId : m_selectedIds) {
        const auto devices = devicesUsedByController(loadedConfig(), controllerId);
        if (!devices)
            continue;
        for (const auto& device : devices->devices) {
            if (!device || device->ModelName.empty()
                || std::find(m_rowDeviceIds.begin(), m_rowDeviceIds.end(), device->DevId) != m_rowDeviceIds.end())
                continue;
            auto row = std::make_unique<DialogSelectControllerTreeItems>(m_devicesTree, device->ModelName, m_controller);
            row->setIdentifier(device->DevId);
            m_rows.push_back(std::move(row));
            m_rowDeviceIds.push_back(device->DevId);
        }
    }
    fitDeviceColumns();
    // Filling a row's address boxes can move the focus into them, so the tree takes it back once
    // the rows are done.
    if (m_devicesTree->topLevelItemCount() > 0)
        m_devicesTree->setFocus();
    return true;
}

// Each column of the device list is at least its set width and as wide as
// its heading and its cells (the address editors) need in the dialog's
// fonts; the list is as wide as its columns, its frame and a vertical
// scroll bar's room, so no column hides behind a horizontal scroll bar.
void DialogSelectController::fitDeviceColumns()
{
    // Applies the style and its fonts first, as the size hints below depend on them.
    m_devicesTree->ensurePolished();
    const QHeaderView& header = *m_devicesTree->header();
    // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so the call
    // goes through the base type.
    const QAbstractItemView& view = *m_devicesTree;
    int columns = 0;
    for (int column = 0; column < m_devicesTree->columnCount(); ++column) {
        // The largest of the three wins: a set width of 80, a heading that needs 70 and cells that
        // need 95 give 95.
        const int width = std::max({Common::scaledSize(deviceColumnWidths[column]), header.sectionSizeHint(column),
                                    view.sizeHintForColumn(column)});
        m_devicesTree->setColumnWidth(column, width);
        columns += width;
    }
    m_devicesTree->setFixedWidth(columns + 2 * m_devicesTree->frameWidth()
                                 + m_devicesTree->verticalScrollBar()->sizeHint().width());
}

// The order matters, since buildRows works from the ids that readSelection stores.
void DialogSelectController::clickedController()
{
    readSelection();
    buildRows();
}

void DialogSelectController::focusOkButton()
{
    if (m_okButton)
        m_okButton->setFocus();
}

void DialogSelectController::clickedCancel()
{
    reject();
}

// The limits are inclusive: 18 controllers in the open project and 2 selected make 20 and pass,
// while 3 selected are refused. Pages and widgets are counted for each controller alone, not
// summed over the selection. The first limit exceeded shows its message and ends the check.
bool DialogSelectController::checkLimits()
{
    if (static_cast<int>(m_controller.getPanelIds().size() + m_selectedIds.size()) > maximumControllers) {
        inform(this, "ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGECONTROLLERSMAXCOUNTREACHED");
        return false;
    }
    for (const int controllerId : m_selectedIds) {
        const PanelInfo* panel = loadedController(controllerId);
        if (!panel)
            continue;
        if (static_cast<int>(panel->Pages->PageOrder.size()) > maximumPages) {
            inform(this, "ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEPAGESMAXCOUNTREACHED");
            return false;
        }
        if (widgetCount(*panel) > maximumWidgets) {
            inform(this, "ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEWIDGETSMAXCOUNTREACHED");
            return false;
        }
    }
    return true;
}

// Appends one identifier for each row, in row order, so newIds matches m_rowDeviceIds index by
// index; newIds has to be empty on entry. Only the rows are compared with each other: an
// identifier that the open project already has is not refused here.
bool DialogSelectController::collectNewIds(std::vector<std::uint32_t>& newIds)
{
    for (const auto& row : m_rows)
        newIds.push_back(row->deviceIdentifier());
    // 0 stands for an entry that gives no identifier. It is looked for first, so two such rows are
    // reported as invalid and not as duplicates.
    if (std::find(newIds.begin(), newIds.end(), 0u) != newIds.end()) {
        inform(this, "ID_RESSTR_SUBWINDOWDEVICES_MESSAGEINVALIDDEVICEIDENTIFIER");
        return false;
    }
    // Two devices given one identifier would bind their widgets to one device.
    if (std::set<std::uint32_t>(newIds.begin(), newIds.end()).size() != newIds.size()) {
        inform(this, "ID_RESSTR_SUBWINDOWDEVICES_MESSAGEDEVICEIDALREADYUSED");
        return false;
    }
    return true;
}

std::unique_ptr<ImagesInfo> DialogSelectController::selectedImages() const
{
    auto images = std::make_unique<ImagesInfo>();
    const ImagesInfo* loaded = loadedImages();
    if (!loaded)
        return images;
    const ProjectGlobal* global = loadedConfig()->Global.get();
    for (const auto& image : loaded->images) {
        if (!image)
            continue;
        for (const int controllerId : m_selectedIds) {
            const PanelInfo* panel = loadedController(controllerId);
            if (panel && isImageIdInUse(global, panel->Global.get(), panel->Pages.get(), image->ImageId)) {
                images->append(image->clone());
                // One controller that uses the image is enough; going on would add a second copy
                // for the next one.
                break;
            }
        }
    }
    return images;
}

// Finds each device by the file's identifier and gives its copy the new one, so newIds must come
// from collectNewIds with the rows unchanged since. The copies and DeviceOrder follow the order of
// the rows.
std::unique_ptr<DevicesInfo> DialogSelectController::selectedDevices(const std::vector<std::uint32_t>& newIds) const
{
    auto devices = std::make_unique<DevicesInfo>();
    const DevicesInfo* loaded = loadedDevices();
    for (std::size_t row = 0; loaded && row < newIds.size(); ++row) {
        const DeviceInfo* device = loaded->findDeviceInfo(m_rowDeviceIds[row]);
        if (!device)
            continue;
        std::unique_ptr<DeviceInfo> copy = device->clone();
        copy->DevId = newIds[row];
        devices->append(std::move(copy));
        devices->DeviceOrder.push_back(newIds[row]);
    }
    return devices;
}

std::unique_ptr<PanelsInfo> DialogSelectController::selectedControllers(
    const std::map<std::uint32_t, std::uint32_t>& idMap) const
{
    auto panels = std::make_unique<PanelsInfo>();
    for (const int controllerId : m_selectedIds) {
        const PanelInfo* panel = loadedController(controllerId);
        if (!panel)
            continue;
        // The ids are changed in the clone only. The controller keeps its own ControllerId, and
        // ControllerOrder follows the order of m_selectedIds.
        std::unique_ptr<PanelInfo> copy = panel->clone();
        remapDeviceIds(*copy, idMap);
        panels->ControllerOrder.push_back(copy->ControllerId);
        panels->panels.emplace_back(std::move(copy));
    }
    return panels;
}

void DialogSelectController::clickedOk()
{
    if (!checkLimits())
        return;
    std::vector<std::uint32_t> newIds;
    if (!collectNewIds(newIds))
        return;
    // Holds only the identifiers that differ: rows read as 5 and 7 and now set to 5 and 9 give the
    // single entry 7 to 9. With nothing edited the map is empty and the widgets keep their ids.
    std::map<std::uint32_t, std::uint32_t> idMap;
    for (std::size_t row = 0; row < newIds.size() && row < m_rowDeviceIds.size(); ++row) {
        if (newIds[row] != m_rowDeviceIds[row])
            idMap[m_rowDeviceIds[row]] = newIds[row];
    }
    // Copies carry the new identifiers; the loaded project stays as read, so
    // a refused import can be tried again unchanged.
    std::unique_ptr<PanelsInfo> panels = selectedControllers(idMap);
    std::unique_ptr<DevicesInfo> devices = selectedDevices(newIds);
    std::unique_ptr<ImagesInfo> images = selectedImages();
    // The three copies stay owned by this method and are freed when it returns. On a refusal the
    // dialog stays open with the rows as entered.
    if (!m_controller.importSections(panels.get(), devices.get(), images.get())) {
        inform(this, "ID_RESSTR_DIALOGSELECTCONTROLLER_MESSAGEIMPORTFAILED");
        return;
    }
    accept();
}

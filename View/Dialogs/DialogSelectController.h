#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ControllerFacade;
class DevicesInfo;
class DialogSelectControllerTreeItems;
class ImagesInfo;
class PanelInfo;
class PanelsInfo;
class ProjectConfig;
class ProjectGlobal;
class ProjectRoot;
class QListView;
class QPushButton;
class QStandardItemModel;
class QTreeWidget;

// "Select Controllers to Import": reads another project file, lets the
// operator choose some of its controllers and give each device they use the
// identifier it has in the open project, and adds copies of the controllers,
// their devices and their images to the open project. Every entry is checked
// before anything changes; the import then happens whole or not at all.
class DialogSelectController : public CustomDialog
{
    Q_OBJECT

public:
    static constexpr int maximumControllers = 20;
    static constexpr int maximumPages = 50;
    static constexpr int maximumWidgets = 30000;
    static constexpr std::uint32_t setUpFailed = 0x80000000;

    DialogSelectController(QWidget* parent, ControllerFacade& controller);
    ~DialogSelectController() override;

    double aspectRatio() const override;

    // Reads the project file into the dialog's own project.
    bool loadProject(const std::string& passCode, int accessLevel, const std::string& path);
    // 0 when the dialog was built; setUpFailed without a loaded project.
    std::uint32_t setUp(QWidget* parent);

    ProjectConfig* loadedConfig() const;
    PanelsInfo* loadedControllers() const;
    PanelInfo* loadedController(int controllerId) const;
    DevicesInfo* loadedDevices() const;
    ImagesInfo* loadedImages() const;
    void deleteLoadedProject();

    // The devices the controller's pages use, in the order of the project's
    // device list; none without a config.
    static std::unique_ptr<DevicesInfo> devicesUsedByController(const ProjectConfig* config, int controllerId);

    QListView* controllersView() const { return m_controllersView; }
    QTreeWidget* devicesTree() const { return m_devicesTree; }
    const std::vector<std::unique_ptr<DialogSelectControllerTreeItems>>& rows() const { return m_rows; }
    const std::vector<int>& selectedControllerIds() const { return m_selectedIds; }

public Q_SLOTS:
    void clickedOk();
    void clickedCancel();
    void clickedController();
    void focusOkButton();

private:
    void readSelection();
    bool buildRows();
    void fitDeviceColumns();
    bool checkLimits();
    bool collectNewIds(std::vector<std::uint32_t>& newIds);
    std::unique_ptr<ImagesInfo> selectedImages() const;
    std::unique_ptr<DevicesInfo> selectedDevices(const std::vector<std::uint32_t>& newIds) const;
    std::unique_ptr<PanelsInfo> selectedControllers(const std::map<std::uint32_t, std::uint32_t>& idMap) const;

    ControllerFacade& m_controller;
    QSize m_defaultSize;
    QPushButton* m_okButton = nullptr;
    QListView* m_controllersView = nullptr;
    QStandardItemModel* m_controllersModel = nullptr;
    QTreeWidget* m_devicesTree = nullptr;
    std::unique_ptr<ProjectRoot> m_project;
    std::vector<int> m_selectedIds;
    std::vector<std::uint32_t> m_rowDeviceIds;
    std::vector<std::unique_ptr<DialogSelectControllerTreeItems>> m_rows;
};

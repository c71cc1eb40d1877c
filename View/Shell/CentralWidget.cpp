/*
 * Turns what the controller reports into changes of the window: a mode selects the start or the
 * control page, a project path sets the title and the recent files, and a failure code becomes a
 * message box. The base class supplies the page stack, the resize handles and the actions; this
 * class adds the control area and answers five of the actions. The shared-memory flag must be set
 * before the path change it applies to, because projectPathChanged reads it to choose the title.
 */
#include "View/Shell/CentralWidget.h"

#include "Controller/ControllerFacade.h"
#include "Controller/ControllerMode.h"
#include "View/Actions.h"
#include "View/Dialogs/CSetup.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogFileTransfer.h"
#include "View/Documents/CRecentFilesModel.h"
#include "View/Documents/DocumentsManager.h"
#include "View/Shell/ControlArea.h"
#include "View/Shell/InitialArea.h"
#include "View/Shell/TitleBar.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Controls/ResizeHandle.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kStartPage = 0;
constexpr int kControlPage = 1;

bool isOpenAllocationFailure(int code)
{
    return code == 206 || code == 209 || code == 212 || code == 214 || code == 220;
}

// Odd codes from 207 to 235 match: 207 and 235 do, 208 and 237 do not. Code 209 is also in the set
// for opening, so the two sets are kept apart and the caller picks the one for the operation that
// failed.
bool isSaveAllocationFailure(int code)
{
    return code >= 207 && code <= 235 && code % 2 == 1;
}

} // namespace

CentralWidget::CentralWidget(QWidget* parent) : CentralWidgetBase(parent), m_controlArea(new ControlArea)
{
    // The base constructor has already added the start page, so this page gets index 1, which
    // kControlPage relies on.
    pageStack()->addWidget(m_controlArea);
    for (ResizeHandle* handle : resizeHandles())
        handle->setColour(handle->type() == ResizeHandle::Top ? QColor(0, 0, 0, 255) : QColor(153, 153, 153, 255));
    actions().connectTriggered(2, this, &CentralWidget::triggeredOpenControllerFile);
    actions().connectTriggered(8, this, &CentralWidget::triggeredTransferControllerFile);
    actions().connectTriggered(9, this, &CentralWidget::triggeredExit);
    actions().connectTriggered(54, this, &CentralWidget::triggeredAbout);
    actions().connectTriggered(55, this, &CentralWidget::triggeredLegal);
}

CentralWidget::~CentralWidget() = default;

void CentralWidget::setDocumentPath(const QString& path)
{
    DocumentsManager::instance().setCurrentFilePath(path);
    m_controlArea->setTitle(path.isEmpty() ? QString() : QFileInfo(path).fileName());
}

void CentralWidget::modeChanged(int mode)
{
    switch (mode) {
    case ControllerMode::NoFile:
        setDocumentPath(QString());
        DocumentsManager::instance().removeWorkingFolders();
        pageStack()->setCurrentIndex(kStartPage);
        Shell::facade().closeProject();
        break;
    case ControllerMode::OperateWindow:
        pageStack()->setCurrentIndex(kControlPage);
        showResizeHandles();
        m_controlArea->showTitleBar();
        break;
    case ControllerMode::OperateFullScreen:
        pageStack()->setCurrentIndex(kControlPage);
        hideResizeHandles();
        m_controlArea->hideTitleBar();
        break;
    // Other modes leave the page, the handles and the title bar as they are.
    default:
        break;
    }
}

// The argument is ignored and the path is read afresh from the facade. A project from shared
// memory is titled with its panel's name and leaves the documents manager's current path
// unchanged; its path, if not empty, still enters the recent files.
void CentralWidget::projectPathChanged(int)
{
    const QString path = Common::toQString(Shell::facade().getProjectPath());
    if (m_projectFromSharedMemory)
        m_controlArea->showControllerTitle();
    else
        setDocumentPath(path);
    m_controlArea->refreshProjectView();
    if (!path.isEmpty())
        startPage()->recentFilesModel().addFile(path);
}

// Unlike in saveFailureText, 0 is not silent here: 0 and 1 both mean a refused code and are caught
// first. Code 212 then gets the allocation wording and 213 the general one, both with the number
// filled in.
QString CentralWidget::openFailureText(int code)
{
    // A refused code says what every other road says on the same try.
    if (code == 0 || code == 1)
        return Common::wrongCodeMessage();
    if (isOpenAllocationFailure(code))
        return Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILEBADALLOC")).arg(code);
    return Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILE")).arg(code);
}

QString CentralWidget::saveFailureText(int code)
{
    // Every failure is said; only the wording of allocation failures differs.
    if (code == 0)
        return QString();
    if (isSaveAllocationFailure(code))
        return Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOSAVEFILEBADALLOC")).arg(code);
    return Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOSAVEFILE")).arg(code);
}

void CentralWidget::showError(const QString& text)
{
    CustomMessageBox::error(this, text, Common::tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
}

void CentralWidget::errorOccurred(int code)
{
    // The override cursor is lifted first, so that the box does not appear under a wait cursor.
    QGuiApplication::restoreOverrideCursor();
    showError(openFailureText(code));
}

void CentralWidget::fileOperationFailed(int code)
{
    // The cursor is restored for code 0 too, although no box follows then.
    QGuiApplication::restoreOverrideCursor();
    const QString text = saveFailureText(code);
    if (!text.isEmpty())
        showError(text);
}

void CentralWidget::setupApplied()
{
    DocumentsManager::instance().saveCurrentFile(this);
}

// Queued, so this call returns before the setup dialog opens and the dialog does not run inside
// the caller's notification. With the control area as the context object, the call is dropped if
// that widget is destroyed first.
void CentralWidget::showNetworkSetting()
{
    QMetaObject::invokeMethod(
        m_controlArea, [area = m_controlArea] { area->showNetworkSetting(); }, Qt::QueuedConnection);
}

void CentralWidget::retryConnectionNetwork()
{
    QMetaObject::invokeMethod(m_controlArea, &ControlArea::retryConnectionNetwork, Qt::QueuedConnection);
}

// Called directly, unlike showNetworkSetting, so the caller goes on only after the control area
// has run its setup dialog or put the request off.
void CentralWidget::showNetworkSettingForNewFile()
{
    m_controlArea->showNetworkSetting(true);
}

bool CentralWidget::isTitleBarDragArea(int globalX, int globalY)
{
    if (Shell::facade().getMode() == ControllerMode::NoFile)
        return startPage()->isTitleBarDragArea(globalX, globalY);
    return m_controlArea->isTitleBarDragArea(globalX, globalY);
}

void CentralWidget::showResizeHandles()
{
    for (ResizeHandle* handle : resizeHandles())
        handle->show();
}

void CentralWidget::hideResizeHandles()
{
    for (ResizeHandle* handle : resizeHandles())
        handle->hide();
}

void CentralWidget::setMaximizedState(bool maximized)
{
    // Both pages are told, so that the hidden one is already right when modeChanged switches to
    // it.
    startPage()->setMaximizedState(maximized);
    m_controlArea->setMaximizedState(maximized);
}

void CentralWidget::setProjectFromSharedMemory(bool fromSharedMemory)
{
    m_projectFromSharedMemory = fromSharedMemory;
}

void CentralWidget::updateTitle()
{
    m_controlArea->titleBar()->updateTitle();
}

void CentralWidget::triggeredOpenControllerFile()
{
    DocumentsManager::instance().openControllerFile(this, QString());
}

// The operator chooses the network cards in the setup dialog's network
// list, which changes nothing in the project; the transfer dialog then
// searches for tablets on the subnets of those cards.
void CentralWidget::triggeredTransferControllerFile()
{
    QStringList addresses;
    QStringList masks;
    {
        // The inner block destroys the setup dialog before the transfer dialog is made, which is
        // why the selections are copied out. The result of exec is not looked at; the selections
        // alone decide whether the transfer goes on.
        CSetup setup(this, true, false, Shell::facade());
        setup.exec();
        addresses = setup.selectedAddresses();
        masks = setup.selectedSubnetMasks();
    }
    if (addresses.isEmpty() || masks.isEmpty()) {
        showError(Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_ERRORNOSELECTNETWORKCARD")));
        return;
    }
    DialogFileTransfer transfer(this, 0, 2, &Shell::facade());
    transfer.setNetworkAddresses(addresses, masks);
    transfer.restartControllers();
    transfer.exec();
}

void CentralWidget::triggeredExit()
{
    Shell::facade().exitApplication();
}

void CentralWidget::triggeredAbout()
{
    // The hook may be unset, as it is until installShellHooks has run; the action then does
    // nothing.
    if (ShellHooks::instance().runAboutDialog)
        ShellHooks::instance().runAboutDialog(this);
}

void CentralWidget::triggeredLegal()
{
    if (ShellHooks::instance().runLegalDialog)
        ShellHooks::instance().runLegalDialog(this);
}

/*
 * Finds tablets on the local subnets and uploads a controller file to the selected one, or hands
 * the file to the shell for saving. Search results pass from nodeFound to addPeerRow, which
 * filters them into the peer list. clickedTransfer locks the buttons, gets name and bytes from
 * fileToSend and offers them to the controllers in m_controllers; the outcome returns through
 * stateChanged to changedState, which shows a message and unlocks the buttons. Observer methods
 * run on other threads and only post work to the GUI thread. The mode decides which widgets exist:
 * m_nameField is null outside the export modes, m_selectedFile outside the chosen-file modes.
 */
#include "View/Dialogs/DialogFileTransfer.h"

#include "Controller/ControllerFacade.h"
#include "Controller/Communications/Discovery/KSDPCommunication.h"
#include "Controller/Communications/FileTransfer/FTHTTPClient.h"
#include "Export/FileTransfer/SCController.h"
#include "Platform/IPv4Address.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Styles/StyleSheets.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <set>

namespace {

using Common::scaledSize;
using Common::toQString;
using Common::toStdString;

// The agent name the uploads carry.
const char* const kAgentName = "Halcyra Control";
// addPeerRow compares these with the start of a tablet's service text; whatever follows the slash
// is not looked at.
const char* const kTouchServicePrefix = "Halcyra Touch Kiosk/";
const char* const kKioskServicePrefix = "Halcyra Control KIOSK/";
// Runs use a fixed file name, so the name of the controller plays no part in them.
const char* const kTouchRunFile = "__HAlcYrA_tOuCh_ruN.kqztk";
const char* const kKioskRunFile = "__HAlcYrA_kIoSk_ruN.kqzc";
// The suffix is shown beside the name field and appended in fileToSend; both places must use the
// same one for the label to be true.
const char* const kTouchSuffix = "kqztk";
const char* const kKioskSuffix = "kqzc";
// A chosen file larger than this is not read (the tablet app would refuse it).
constexpr qint64 kMaxFileSize = qint64(512) * 1024 * 1024;

// Column 2 has no name because nothing is stored in it. ServiceColumn is hidden too, but
// clickedTransfer reads the service text back from it.
enum Column { HostColumn = 0, AddressColumn = 1, ServiceColumn = 3, ColumnCount = 4 };

// The catalogue text of a resource id.
QString text(const char* id)
{
    return Common::tr(QString::fromLatin1(id));
}

// The text of a resource id, or of its "_MP" variant in the kiosk-file modes.
QString modeText(const char* id, bool kioskFile)
{
    return Common::tr(QString::fromLatin1(id) + (kioskFile ? QStringLiteral("_MP") : QString()));
}

} // namespace

// Builds the widgets for the mode, then creates the controllers and starts a first search. In mode
// 2 the address lists are still empty here, so no controller exists until setNetworkAddresses and
// restartControllers have been called.
DialogFileTransfer::DialogFileTransfer(QWidget* parent, int controllerId, int mode, ControllerFacade* facade)
    : CustomDialog(parent, true, false)
    , m_preferredSize(scaledSize(800), scaledSize(800))
    , m_controllerId(controllerId)
    , m_mode(mode)
    , m_facade(facade)
    , m_discoveryPort(TRLN_Communications::KSDPCommunication::kPort)
    , m_responseTimeout(TRLN_Communications::FTHTTPClient::kDefaultResponseTimeout)
{
    // A queued connection stores a copy of its arguments and needs the enum registered as a
    // metatype. It is registered under the short and the qualified spelling, so a lookup by either
    // name succeeds.
    qRegisterMetaType<DialogFileTransfer::ETransferSendMessage>("ETransferSendMessage");
    qRegisterMetaType<DialogFileTransfer::ETransferSendMessage>("DialogFileTransfer::ETransferSendMessage");
    // Queued explicitly, so even a report emitted on the GUI thread returns to its sender before
    // changedState opens a message box.
    connect(this, &DialogFileTransfer::stateChanged, this, &DialogFileTransfer::changedState, Qt::QueuedConnection);

    setContentLayout(buildLayout());
    if (isRunMode())
        setTitle(text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TITLERUN"));
    else if (isExportMode())
        setTitle(text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TITLEEXPORT"));
    else
        setTitle(text("ID_RESSTR_FILETRANSFER_TITLE"));
    resize(m_preferredSize);

    restartControllers();
    for (const auto& controller : m_controllers)
        controller->update();
}

DialogFileTransfer::~DialogFileTransfer()
{
    // No transport thread may walk an observer list while it changes.
    for (const auto& controller : m_controllers) {
        controller->stop();
        controller->removeObserver(this);
    }
    // The controllers go while the other members still exist. Reports already queued for the
    // dialog are discarded by Qt together with their receiver.
    m_controllers.clear();
}

// Only stores the lists; running controllers keep their subnets. Modes other than 2 ignore them,
// since restartControllers then asks the facade.
void DialogFileTransfer::setNetworkAddresses(const QStringList& addresses, const QStringList& subnetMasks)
{
    m_addresses = addresses;
    m_subnetMasks = subnetMasks;
}

void DialogFileTransfer::setDiscoveryPort(std::uint16_t port)
{
    m_discoveryPort = port;
}

void DialogFileTransfer::setResponseTimeout(std::chrono::milliseconds timeout)
{
    m_responseTimeout = timeout;
}

double DialogFileTransfer::aspectRatio() const
{
    // Both sides come from scaledSize(800), so the ratio is 1; the check on the height prevents a
    // division by zero.
    return m_preferredSize.height() > 0 ? double(m_preferredSize.width()) / m_preferredSize.height() : 0;
}

ControllerFacade& DialogFileTransfer::facade() const
{
    return m_facade ? *m_facade : ControllerFacade::getInstance();
}

void DialogFileTransfer::restartControllers()
{
    // The host text given to the controllers carries the domain when there is one: host "pc1" with
    // domain "lan" gives "pc1.lan", without a domain just "pc1".
    QString host = QHostInfo::localHostName();
    const QString domain = QHostInfo::localDomainName();
    if (!domain.isEmpty())
        host += QLatin1Char('.') + domain;

    // The same order as in the destructor: stop first, then detach, then destroy. This function
    // does not clear the peer list itself.
    for (const auto& controller : m_controllers) {
        controller->stop();
        controller->removeObserver(this);
    }
    m_controllers.clear();

    QStringList addresses = m_addresses;
    QStringList masks = m_subnetMasks;
    // Mode 5 takes this branch as well; the lists passed to setNetworkAddresses count in mode 2
    // alone.
    if (m_mode != 2) {
        addresses.clear();
        masks.clear();
        for (int i = 0; i < facade().getNetworkAddressCount(); ++i) {
            addresses << toQString(facade().getNetworkIPAddress(i));
            masks << toQString(facade().getNetworkSubnetText(i));
        }
    }
    // Holds the network numbers already served, so that two network addresses on one subnet do not
    // search it twice and offer its tablets twice.
    std::set<std::uint32_t> subnets;
    // The lists are paired by index; entries beyond the end of the shorter list are ignored.
    for (int i = 0; i < addresses.size() && i < masks.size(); ++i) {
        const auto address = Platform::IPv4Address::parse(addresses.at(i).toStdString());
        const auto mask = Platform::IPv4Address::parse(masks.at(i).toStdString());
        // The order of the tests matters: insert runs only when both texts were parsed, so a bad
        // pair claims no subnet. Hosts 10 and 20 on the same 24-bit subnet give the same masked
        // value, and the second one is skipped.
        if (!address || !mask || !subnets.insert(*address & *mask).second)
            continue;
        auto controller = std::make_unique<SCController>();
        // Attached before start, so a report raised while the controller starts is not lost.
        controller->addObserver(this);
        controller->setDiscoveryPort(m_discoveryPort);
        controller->setResponseTimeout(m_responseTimeout);
        // The masking above works on the parsed values; start is given both in network byte order.
        controller->start(Platform::IPv4Address::toNetworkOrder(*address), Platform::IPv4Address::toNetworkOrder(*mask),
                          kAgentName, host.toStdString(), false);
        m_controllers.push_back(std::move(controller));
    }
}

// ---- Layout -------------------------------------------------------------------------

QLayout* DialogFileTransfer::buildLayout()
{
    auto* layout = new QVBoxLayout;
    const int margin = scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    if (isExportMode()) {
        layout->addWidget(Common::plainLabel(
            modeText("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_SUBTITLEEXPORT", isKioskFileMode()), this));
        layout->addSpacing(scaledSize(10));
        // The name field stands above the tabs because both of them use it: clickedExport for the
        // file on disk and clickedTransfer for the upload.
        layout->addWidget(buildExportNameBlock());
        layout->addSpacing(scaledSize(10));
        auto* tabs = new QTabWidget(this);
        tabs->setStyleSheet(styleSheetTabBar());
        tabs->addTab(buildExportFolderBlock(), text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TABTITLEEXPORT"));
        tabs->addTab(buildTransferPage(),
                     modeText("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TABTITLETRANSFER", m_mode == 4));
        layout->addWidget(tabs, 1);
    } else {
        // The argument is evaluated first, so the transfer page is built before framed adds the
        // select-file row. While the page is being built, m_selectedFile is still null.
        layout->addWidget(framed(buildTransferPage()), 1);
    }
    layout->addSpacing(scaledSize(10));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_close = new QPushButton(text("ID_RESSTR_FILETRANSFER_BUTTONCLOSE"), this);
    connect(m_close, &QPushButton::clicked, this, &DialogFileTransfer::clickedClose);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    return layout;
}

// The group box around the transfer page, with the select-file row above
// it in the chosen-file modes.
QWidget* DialogFileTransfer::framed(QWidget* content)
{
    auto* box = new QGroupBox(this);
    box->setStyleSheet(QStringLiteral("QGroupBox { border:1 solid black; }"));
    auto* layout = new QVBoxLayout(box);
    if (isChosenFileMode())
        layout->addWidget(buildSelectFileRow());
    layout->addWidget(content, 1);
    return box;
}

QWidget* DialogFileTransfer::buildSelectFileRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QVBoxLayout(row);
    const int margin = scaledSize(5);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(Common::plainLabel(text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTSELECTFILE"), row));
    auto* line = new QHBoxLayout;
    m_selectedFile = new QLineEdit(row);
    // The path can only come from clickedFileSelect, which also enables the transfer button.
    m_selectedFile->setReadOnly(true);
    m_selectedFile->setStyleSheet(styleSheetLineEdit());
    auto* select = new QPushButton(text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_BUTTONSELECTFILE"), row);
    connect(select, &QPushButton::clicked, this, &DialogFileTransfer::clickedFileSelect);
    line->addWidget(m_selectedFile, 1);
    line->addWidget(select);
    layout->addLayout(line);
    return row;
}

QWidget* DialogFileTransfer::buildExportNameBlock()
{
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    const int margin = scaledSize(5);
    layout->setContentsMargins(margin, margin, margin, margin);
    const QString name = toQString(facade().getPanelName(m_controllerId));
    layout->addWidget(Common::plainLabel(text("ID_RESSTR_FILETRANSFER_LABELEXPORTPANEL").arg(name), block));
    auto* row = new QHBoxLayout;
    row->addWidget(Common::plainLabel(text("ID_RESSTR_FILETRANSFER_LABELEXPORTFILE"), block));
    m_nameField = new QLineEdit(block);
    m_nameField->setMaxLength(32);
    // Limits what can be typed. The excluded characters must stay the same as those replaced in
    // the initial name below, otherwise the field could start with a text the validator rejects.
    m_nameField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^/:?<>|*]{0,32}")), m_nameField));
    QString initial = name;
    // The validator does not correct a text set by code, so the panel name is cleaned here: "Hall
    // 1/2" becomes "Hall 1_2". The result is then cut to the 32 characters the field allows.
    initial.replace(QRegularExpression(QStringLiteral("[/:?<>|*]")), QStringLiteral("_"));
    m_nameField->setText(initial.left(32));
    m_nameField->setStyleSheet(styleSheetLineEdit());
    row->addWidget(m_nameField, 1);
    row->addWidget(
        Common::plainLabel(QLatin1Char('.') + QLatin1String(m_mode == 4 ? kKioskSuffix : kTouchSuffix), block));
    layout->addLayout(row);
    return block;
}

QWidget* DialogFileTransfer::buildExportFolderBlock()
{
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    const int margin = scaledSize(5);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(
        Common::plainLabel(modeText("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTSELECTFOLDER", m_mode == 4), block));
    layout->addSpacing(scaledSize(20));
    const QString padding = QStringLiteral("    ");
    auto* button = new QPushButton(padding + text("ID_RESSTR_FILETRANSFER_BUTTONEXPORT") + padding, block);
    connect(button, &QPushButton::clicked, this, &DialogFileTransfer::clickedExport);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch();
    return block;
}

QWidget* DialogFileTransfer::buildTransferPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    const int margin = scaledSize(5);
    layout->setContentsMargins(margin, margin, margin, margin);
    if (isRunMode()) {
        QLabel* subtitle = Common::plainLabel(
            modeText("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_SUBTITLERUNCONTROLLER", m_mode == 3), page);
        QFont bold = subtitle->font();
        bold.setBold(true);
        subtitle->setFont(bold);
        layout->addWidget(subtitle);
        layout->addSpacing(scaledSize(5));
    }
    QString instruction;
    if (isRunMode())
        instruction = modeText("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTRUNCONTROLLER", m_mode == 3);
    else if (isExportMode())
        instruction = modeText("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTTRANSFER", m_mode == 4);
    else
        instruction = text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_TEXTSELECTFILE2");
    layout->addWidget(Common::plainLabel(instruction, page));
    layout->addSpacing(scaledSize(5));

    auto* grid = new QGridLayout;
    m_refresh = new QToolButton(page);
    m_refresh->setFixedSize(scaledSize(30), scaledSize(30));
    if (const QIcon* icon = ResourceImagesCache::instance().icon(QStringLiteral(":/images/side_window_icon/Refresh.svg")))
        m_refresh->setIcon(*icon);
    m_refresh->setIconSize(QSize(scaledSize(22), scaledSize(22)));
    m_refresh->setToolTip(text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_BUTTONREFRESH"));
    m_refresh->setStyleSheet(styleSheetToolButton());
    // A tool button takes the focus only by Tab by default; this lets a click give it the focus
    // too.
    m_refresh->setFocusPolicy(Qt::StrongFocus);
    connect(m_refresh, &QToolButton::clicked, this, &DialogFileTransfer::clickedUpdate);
    grid->addWidget(m_refresh, 0, 0, Qt::AlignTop);

    m_peerList = new QTreeWidget(page);
    m_peerList->setRootIsDecorated(false);
    m_peerList->setColumnCount(ColumnCount);
    m_peerList->setHeaderLabels({text("ID_RESSTR_FILETRANSFER_LABELHEADERSERVICE"),
                                 text("ID_RESSTR_FILETRANSFER_LABELHEADERIPADDRESS")});
    m_peerList->setColumnHidden(2, true);
    m_peerList->setColumnHidden(ServiceColumn, true);
    m_peerList->setColumnWidth(HostColumn, scaledSize(240));
    m_peerList->setColumnWidth(AddressColumn, scaledSize(125));
    m_peerList->header()->setSectionResizeMode(HostColumn, QHeaderView::ResizeToContents);
    m_peerList->header()->setSectionResizeMode(AddressColumn, QHeaderView::ResizeToContents);
    grid->addWidget(m_peerList, 0, 1);

    m_progress = new QProgressBar(page);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setFixedHeight(scaledSize(25));
    m_progress->hide();
    grid->addWidget(m_progress, 1, 1);
    // Has the same height as the progress bar. setSendingState and setIdleState show one and hide
    // the other, so the page keeps its height when a transfer starts or ends.
    m_placeholder = new QWidget(page);
    m_placeholder->setFixedHeight(scaledSize(25));
    grid->addWidget(m_placeholder, 2, 1);
    layout->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_transfer = new QPushButton(text(isRunMode() ? "ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_BUTTONRUN"
                                                                : "ID_RESSTR_FILETRANSFER_BUTTONTRANSFER"),
                                 page);
    connect(m_transfer, &QPushButton::clicked, this, &DialogFileTransfer::clickedTransfer);
    buttons->addWidget(m_transfer);
    buttons->addSpacing(scaledSize(50));
    m_abort = new QPushButton(text("ID_RESSTR_FILETRANSFER_BUTTONABORT"), page);
    connect(m_abort, &QPushButton::clicked, this, &DialogFileTransfer::clickedAbort);
    buttons->addWidget(m_abort);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_abort->setEnabled(false);
    // In the chosen-file modes nothing has been selected yet. The test uses the mode alone because
    // m_selectedFile does not exist at this point.
    m_transfer->setEnabled(!isChosenFileMode());
    return page;
}

// ---- Reports from the controllers' threads --------------------------------------------

void DialogFileTransfer::nodesCleared()
{
    // Posted the same way as the rows of nodeFound, so a clear reported before an offer on the
    // same thread also reaches the list before it.
    QMetaObject::invokeMethod(this, [this] { m_peerList->clear(); }, Qt::QueuedConnection);
}

void DialogFileTransfer::nodeFound(std::string serviceName, std::string hostName, std::string address)
{
    // The lambda captures its own QString copies, so nothing depends on the parameters once this
    // call has returned.
    const QString service = toQString(serviceName);
    const QString host = toQString(hostName);
    const QString peer = toQString(address);
    QMetaObject::invokeMethod(
        this, [this, service, host, peer] { addPeerRow(service, host, peer); }, Qt::QueuedConnection);
}

// Like the other outcome reports below, this only emits; the queued connection made in the
// constructor carries it to changedState on the GUI thread.
void DialogFileTransfer::ksdpSocketError()
{
    Q_EMIT stateChanged(KsdpSocketError);
}

void DialogFileTransfer::progressChanged(std::int32_t percent)
{
    QMetaObject::invokeMethod(this, [this, percent] { setProgressValue(percent); }, Qt::QueuedConnection);
}

void DialogFileTransfer::sendCompleted()
{
    Q_EMIT stateChanged(SendCompleted);
}

void DialogFileTransfer::sendForbidden()
{
    Q_EMIT stateChanged(SendForbidden);
}

void DialogFileTransfer::otherUserAccessing()
{
    Q_EMIT stateChanged(OtherUserAccessing);
}

void DialogFileTransfer::sendMessageError()
{
    Q_EMIT stateChanged(SendMessageError);
}

void DialogFileTransfer::serverUnavailable()
{
    Q_EMIT stateChanged(ServerUnavailable);
}

void DialogFileTransfer::serverInternalError()
{
    Q_EMIT stateChanged(ServerInternalError);
}

void DialogFileTransfer::httpClientSocketError()
{
    Q_EMIT stateChanged(HttpClientSocketError);
}

// ---- On the GUI thread ------------------------------------------------------------------

// A tablet offered by a search: listed unless a text is missing, its service
// is not one of this mode's tablet app, or it is listed already under the
// same address and host name.
void DialogFileTransfer::addPeerRow(const QString& serviceName, const QString& hostName, const QString& address)
{
    // The comparison is case-sensitive and covers the slash. In mode 0 "Halcyra Touch Kiosk/2" is
    // listed while "Halcyra Control KIOSK/2" is not; in mode 3 it is the other way round.
    const QString prefix = QString::fromLatin1(isKioskFileMode() ? kKioskServicePrefix : kTouchServicePrefix);
    if (serviceName.isEmpty() || hostName.isEmpty() || address.isEmpty()
        || !serviceName.toUtf8().startsWith(prefix.toUtf8()))
        return;
    for (int i = 0; i < m_peerList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_peerList->topLevelItem(i);
        // Address and host name must both match. A tablet that answers under two addresses
        // therefore gets two rows, and a different service text alone does not make a new row.
        if (row->text(AddressColumn).compare(address, Qt::CaseInsensitive) == 0 && row->text(HostColumn) == hostName)
            return;
    }
    auto* row = new QTreeWidgetItem(m_peerList);
    row->setText(HostColumn, hostName);
    row->setText(AddressColumn, address);
    row->setText(ServiceColumn, serviceName);
    QMetaObject::invokeMethod(this, &DialogFileTransfer::updateTreeItemFocus, Qt::QueuedConnection);
}

void DialogFileTransfer::updateButtonEnabled()
{
    m_refresh->setEnabled(true);
}

// Preselects a lone tablet so that it can be used without a click. With two or more rows nothing
// changes, so a selection made earlier stays.
void DialogFileTransfer::updateTreeItemFocus()
{
    if (m_peerList->topLevelItemCount() == 1)
        m_peerList->topLevelItem(0)->setSelected(true);
}

// Shows an outcome once and returns the dialog to idle. Several controllers may report the same
// one: the first SendMessageError changes m_lastState from -1 to 4 and is shown, a second finds 4
// and returns.
void DialogFileTransfer::changedState(DialogFileTransfer::ETransferSendMessage msg)
{
    const int state = static_cast<int>(msg);
    if (state == m_lastState)
        return;
    // Stored before the box is shown, so a repeat delivered while the box is open is dropped by
    // the check above.
    m_lastState = state;
    // This local hides the text() helper for the rest of the function.
    const QString text = messageFor(state);
    if (state == SendCompleted)
        CustomMessageBox::information(this, text);
    else if (!text.isEmpty())
        CustomMessageBox::error(this, text);
    setIdleState();
}

// The host name is taken from the row selected when the report is handled, and is empty when none
// is selected. Unknown states get the general error text.
QString DialogFileTransfer::messageFor(int state) const
{
    const QString host = selectedHostName();
    switch (state) {
    case SendCompleted:
        return text("ID_RESSTR_FILETRANSFER_MESSAGESENDCOMPLETE");
    case KsdpSocketError:
        return text("ID_RESSTR_FILETRANSFER_ERRORKSDPSOCKET").arg(host);
    case SendForbidden:
        return text(isRunMode() ? "ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_ERRORFORBIDDENRUN"
                                             : "ID_RESSTR_FILETRANSFER_ERRORFORBIDDEN")
            .arg(host);
    case OtherUserAccessing:
        return text("ID_RESSTR_FILETRANSFER_ERROROTHERUSERACCESSING").arg(host);
    case SendMessageError:
        return text("ID_RESSTR_FILETRANSFER_ERRORSENDMESSAGE").arg(host);
    case ServerUnavailable:
        return text("ID_RESSTR_FILETRANSFER_ERRORSERVERUNAVAILABLE").arg(host);
    case ServerInternalError:
        return text("ID_RESSTR_FILETRANSFER_ERRORSERVERINTERNAL");
    case HttpClientSocketError:
        return text("ID_RESSTR_FILETRANSFER_ERRORHTTPCLIENTSOCKET").arg(host);
    default:
        return text("ID_RESSTR_FILETRANSFER_ERRORNODEFINED");
    }
}

QString DialogFileTransfer::selectedHostName() const
{
    const QList<QTreeWidgetItem*> selected = m_peerList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(HostColumn);
}

void DialogFileTransfer::setProgressValue(int percent)
{
    m_progress->setValue(percent);
}

// Starts a new search on each controller with an emptied list. Refresh stays disabled for one
// second, so repeated clicks do not start overlapping searches; the timer is bound to the dialog
// and does not fire after it is gone.
void DialogFileTransfer::clickedUpdate()
{
    m_refresh->setEnabled(false);
    m_peerList->clear();
    for (const auto& controller : m_controllers)
        controller->update();
    QTimer::singleShot(1000, this, &DialogFileTransfer::updateButtonEnabled);
}

void DialogFileTransfer::clickedTransfer()
{
    // Forgets the last outcome; otherwise a second transfer ending like the first would show no
    // message and leave the dialog in its sending state.
    m_lastState = -1;
    const QList<QTreeWidgetItem*> selected = m_peerList->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem* row = selected.first();
    const std::string service = toStdString(row->text(ServiceColumn));
    const std::string host = toStdString(row->text(HostColumn));
    const std::string address = toStdString(row->text(AddressColumn));
    if (host.empty() || address.empty())
        return;
    // The mode is tested first because m_nameField is null outside the export modes.
    if (isExportMode() && m_nameField->text().isEmpty()) {
        CustomMessageBox::error(this, text("ID_RESSTR_FILETRANSFER_ERRORFILENAMEBLANK"));
        return;
    }
    // From here on, each way out must either leave a transfer running or call setIdleState,
    // because Close is disabled now.
    setSendingState();
    FileToSend file;
    if (!fileToSend(file)) {
        setIdleState();
        return;
    }
    bool started = false;
    // transfer stands left of the || so that each controller is offered the file even after one
    // has accepted it; the other way round, the loop would skip the rest. Results of false, true,
    // false give true.
    for (const auto& controller : m_controllers)
        started = controller->transfer(service, host, address, file.name, file.bytes.data(), file.bytes.size())
                  || started;
    // Abort becomes available only when a controller has accepted the file. Outcomes are queued,
    // so changedState cannot run before this function returns and its disabling of Abort is not
    // undone here. With no transfer started no outcome can be relied on, hence the direct return
    // to idle.
    if (started)
        m_abort->setEnabled(true);
    else
        setIdleState();
}

// The name and bytes of what goes to the tablet: the chosen file, or the
// export of the current controller. False when there is nothing to send;
// a failed export has been reported then.
bool DialogFileTransfer::fileToSend(FileToSend& file)
{
    if (isChosenFileMode()) {
        // A file that cannot be read, is too large or is empty is refused
        // here with a message: an empty upload would leave the tablet waiting
        // for a body and the dialog sending until Abort.
        QFile chosen(m_selectedFile->text());
        const QString shownName = QFileInfo(chosen.fileName()).fileName();
        // The size is checked before anything is read into memory. A file of exactly 512 MiB still
        // passes, one byte more is refused.
        if (chosen.size() > kMaxFileSize || !chosen.open(QIODevice::ReadOnly)) {
            CustomMessageBox::error(this, text("ID_RESSTR_FILETRANSFER_ERRORFILEUNREADABLE").arg(shownName));
            return false;
        }
        const QByteArray content = chosen.readAll();
        // readAll has no error result of its own: after a failure it returns what it had read so
        // far. Without this check a truncated file would be uploaded.
        if (chosen.error() != QFileDevice::NoError) {
            CustomMessageBox::error(this, text("ID_RESSTR_FILETRANSFER_ERRORFILEUNREADABLE").arg(shownName));
            return false;
        }
        if (content.isEmpty()) {
            CustomMessageBox::error(this, text("ID_RESSTR_FILETRANSFER_ERRORFILEEMPTY").arg(shownName));
            return false;
        }
        file.name = toStdString(QFileInfo(chosen.fileName()).fileName());
        file.bytes.assign(content.begin(), content.end());
        return true;
    }
    // A run uses the fixed name, an export the typed one: "Hall 1" becomes "Hall 1.kqzc" in mode 4
    // and "Hall 1.kqztk" in mode 1.
    if (isRunMode())
        file.name = isKioskFileMode() ? kKioskRunFile : kTouchRunFile;
    else
        file.name = toStdString(m_nameField->text()) + "." + (isKioskFileMode() ? kKioskSuffix : kTouchSuffix);
    // The bytes come from the facade's current panel; m_controllerId serves the name label and the
    // export to disk.
    const int current = facade().getCurrentPanelAndPage().first;
    const bool exported = isKioskFileMode() ? facade().transferFiles(current, file.bytes)
                                            : facade().transferFile(current, file.bytes);
    // An export that reports success but yields no bytes counts as failed, for the same reason an
    // empty chosen file is refused.
    if (!exported || file.bytes.empty()) {
        CustomMessageBox::error(this, text("ID_RESSTR_FILETRANSFER_ERRORNODEFINED"));
        return false;
    }
    return true;
}

// Which controller accepted the file is not recorded, so all of them are told to abort. The dialog
// goes idle at once without waiting for a report.
void DialogFileTransfer::clickedAbort()
{
    for (const auto& controller : m_controllers)
        controller->abort();
    setIdleState();
}

void DialogFileTransfer::clickedFileSelect()
{
    const auto& select = ShellHooks::instance().selectTouchControllerFile;
    // An unset hook counts as a cancelled selection. An empty path keeps the file chosen before.
    const QString path = select ? select(this) : QString();
    if (path.isEmpty())
        return;
    m_selectedFile->setText(path);
    // The path alone enables the button; whether the file can be read is found out in fileToSend
    // when the transfer starts.
    m_transfer->setEnabled(true);
}

void DialogFileTransfer::clickedExport()
{
    const QString name = m_nameField ? m_nameField->text() : QString();
    if (name.isEmpty()) {
        CustomMessageBox::error(this, text("ID_RESSTR_FILETRANSFER_ERRORFILENAMEBLANK"));
        return;
    }
    const auto& exportFile = ShellHooks::instance().exportControllerFile;
    // When the hook is unset or returns false, the dialog stays open and shows no message of its
    // own.
    if (!exportFile || !exportFile(this, m_controllerId, name))
        return;
    QString saved;
    if (m_mode == 1)
        saved = text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_MESSAGESAVEDQZTKFILE");
    else if (m_mode == 4)
        saved = text("ID_RESSTR_PROPERTIESEDITOR_FILETRANSFER_MESSAGESAVEDQZCKFILE");
    CustomMessageBox::information(this, saved);
    // Ends the dialog the same way as Close does, so its result does not tell a finished export
    // from a cancelled one.
    reject();
}

void DialogFileTransfer::clickedClose()
{
    reject();
}

// Abort is left alone here; clickedTransfer enables it once a controller has taken the file.
void DialogFileTransfer::setSendingState()
{
    m_refresh->setEnabled(false);
    m_transfer->setEnabled(false);
    m_close->setEnabled(false);
    m_progress->show();
    m_placeholder->hide();
}

void DialogFileTransfer::setIdleState()
{
    m_refresh->setEnabled(true);
    // The mode test also guards the pointer, since m_selectedFile is null outside the chosen-file
    // modes. In mode 2 the button stays disabled until a path is present; in mode 0 it is enabled
    // right away.
    m_transfer->setEnabled(!isChosenFileMode() || !m_selectedFile->text().isEmpty());
    m_close->setEnabled(true);
    m_abort->setEnabled(false);
    // Reset while idle, so the bar does not reappear with the old percentage at the next transfer.
    m_progress->setValue(0);
    m_progress->hide();
    m_placeholder->show();
}

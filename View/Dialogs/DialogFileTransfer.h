#pragma once

#include "Export/FileTransfer/ISCObserver.h"
#include "View/Dialogs/CustomDialog.h"

#include <QSize>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ControllerFacade;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;
class SCController;

// The dialog through which a controller file reaches a tablet kiosk app on
// the local network: it lists the tablets that answer the file-send search
// on the subnets of the chosen network addresses (one file-transfer
// controller per distinct subnet), sends the file to the tablet the operator
// selects, shows the upload's progress (Abort ends it) and reports the
// outcome in a message box.
//
// Modes: 0 runs the current controller as a preview on a tablet, 1 exports
// it to disk or a tablet (touch-panel file); 2 sends a file chosen on disk
// (the kiosk's start page); 3, 4 and 5 are 0, 1 and 2 for the kiosk
// controller file and its tablet app.
//
// The controllers report on their own threads; the dialog queues every
// report to the GUI thread: outcomes through stateChanged to changedState,
// progress to setProgressValue, offered tablets before the list changes.
class DialogFileTransfer : public CustomDialog, public ISCObserver
{
    Q_OBJECT

public:
    enum ETransferSendMessage {
        SendCompleted = 0,
        KsdpSocketError = 1,
        SendForbidden = 2,
        OtherUserAccessing = 3,
        SendMessageError = 4,
        ServerUnavailable = 5,
        ServerInternalError = 6,
        HttpClientSocketError = 7
    };

    // The facade of the current controller (modes other than 2); the
    // process-wide one when none is given.
    DialogFileTransfer(QWidget* parent, int controllerId, int mode, ControllerFacade* facade = nullptr);
    ~DialogFileTransfer() override;

    // Mode 2: the network addresses and subnet masks (dotted texts,
    // index-aligned) to search; then call restartControllers.
    void setNetworkAddresses(const QStringList& addresses, const QStringList& subnetMasks);
    // Rebuilds the controllers from the current address source, one per
    // distinct subnet. They find tablets at the next Refresh.
    void restartControllers();
    // The discovery port of the controllers made by the next
    // restartControllers (54330 unless set), and how long a tablet may stay
    // silent when an answer is due.
    void setDiscoveryPort(std::uint16_t port);
    void setResponseTimeout(std::chrono::milliseconds timeout);

    double aspectRatio() const override;

    int mode() const { return m_mode; }
    std::size_t controllerCount() const { return m_controllers.size(); }
    QTreeWidget* peerList() const { return m_peerList; }
    QProgressBar* progressBar() const { return m_progress; }
    QWidget* progressPlaceholder() const { return m_placeholder; }
    QToolButton* refreshButton() const { return m_refresh; }
    QPushButton* transferButton() const { return m_transfer; }
    QPushButton* abortButton() const { return m_abort; }
    QPushButton* closeButton() const { return m_close; }
    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* selectedFileField() const { return m_selectedFile; }

    // ISCObserver, on the controllers' threads.
    void nodesCleared() override;
    void nodeFound(std::string serviceName, std::string hostName, std::string address) override;
    void ksdpSocketError() override;
    void progressChanged(std::int32_t percent) override;
    void sendCompleted() override;
    void sendForbidden() override;
    void otherUserAccessing() override;
    void sendMessageError() override;
    void serverUnavailable() override;
    void serverInternalError() override;
    void httpClientSocketError() override;

Q_SIGNALS:
    void stateChanged(DialogFileTransfer::ETransferSendMessage msg);

public Q_SLOTS:
    void updateButtonEnabled();
    void updateTreeItemFocus();
    void changedState(DialogFileTransfer::ETransferSendMessage msg);
    void setProgressValue(int percent);
    void clickedExport();
    void clickedUpdate();
    void clickedTransfer();
    void clickedAbort();
    void clickedFileSelect();
    void clickedClose();

private:
    struct FileToSend
    {
        std::string name;
        std::vector<unsigned char> bytes;
    };

    QLayout* buildLayout();
    QWidget* buildTransferPage();
    QWidget* buildSelectFileRow();
    QWidget* buildExportNameBlock();
    QWidget* buildExportFolderBlock();
    QWidget* framed(QWidget* content);
    void addPeerRow(const QString& serviceName, const QString& hostName, const QString& address);
    bool fileToSend(FileToSend& file);
    QString messageFor(int state) const;
    QString selectedHostName() const;
    void setSendingState();
    void setIdleState();
    bool isKioskFileMode() const { return m_mode >= 3; }
    bool isExportMode() const { return m_mode == 1 || m_mode == 4; }
    bool isRunMode() const { return m_mode == 0 || m_mode == 3; }
    bool isChosenFileMode() const { return m_mode == 2 || m_mode == 5; }
    ControllerFacade& facade() const;

    std::vector<std::unique_ptr<SCController>> m_controllers;
    QSize m_preferredSize;
    int m_controllerId;
    int m_mode;
    ControllerFacade* m_facade;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_selectedFile = nullptr;
    QToolButton* m_refresh = nullptr;
    QPushButton* m_transfer = nullptr;
    QPushButton* m_abort = nullptr;
    QPushButton* m_close = nullptr;
    QTreeWidget* m_peerList = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_placeholder = nullptr;
    int m_lastState = -1;
    QStringList m_addresses;
    QStringList m_subnetMasks;
    std::uint16_t m_discoveryPort;
    std::chrono::milliseconds m_responseTimeout;
};

Q_DECLARE_METATYPE(DialogFileTransfer::ETransferSendMessage)

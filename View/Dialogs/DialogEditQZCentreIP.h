#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QSize>
#include <QString>

class ControllerFacade;
class QLineEdit;
class QZIPAddressParts;

// The "Edit IP Address" dialog for the monitoring-service address and port
// of one controller. OK writes only what changed.
class DialogEditQZCentreIP : public CustomDialog
{
    Q_OBJECT

public:
    DialogEditQZCentreIP(QWidget* parent, int controllerId, ControllerFacade& controller);

    double aspectRatio() const override;

    QZIPAddressParts* addressEditor() const { return m_address; }
    QLineEdit* portEdit() const { return m_port; }

    // Ports 1..65535 without leading zeros.
    static const QString& portPattern();

public Q_SLOTS:
    void clickedOk();
    void clickedCancel();

private:
    QSize m_preferredSize;
    int m_controllerId;
    ControllerFacade& m_controller;
    QZIPAddressParts* m_address;
    QLineEdit* m_port;
    QString m_loadedAddress;
    QString m_loadedPort;
};

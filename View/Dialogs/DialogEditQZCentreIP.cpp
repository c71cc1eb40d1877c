/*
 * Edits the address and port of one controller's monitoring service. The constructor loads both
 * into the fields and reads them back as a baseline; clickedOk() checks the entries and writes the
 * values whose text differs from that baseline. The setters are called from clickedOk() alone, so
 * cancelling has nothing to undo.
 */
#include "View/Dialogs/DialogEditQZCentreIP.h"

#include "Controller/ControllerFacade.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/QZIPAddressParts.h"
#include "View/Utility/Geometry/DialogButtons.h"
#include "View/Utility/System/MonitoringAddress.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TypedNumber.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

const QString& DialogEditQZCentreIP::portPattern()
{
    // Matches 1 to 65535 without leading zeros, one alternative per digit count and then the steps
    // up to the limit: 65535 fits the last one, while 65536, 0 and 080 fit none.
    static const QString pattern = QStringLiteral(
        "^(([1-9])|([1-9][0-9])|([1-9][0-9][0-9])|([1-9][0-9][0-9][0-9])|([1-5][0-9][0-9][0-9][0-9])|"
        "(6[0-4][0-9][0-9][0-9])|(65[0-4][0-9][0-9])|(655[0-2][0-9])|(6553[0-5]))$");
    return pattern;
}

DialogEditQZCentreIP::DialogEditQZCentreIP(QWidget* parent, int controllerId, ControllerFacade& controller)
    : CustomDialog(parent, true, false)
    , m_preferredSize(Common::scaledSize(280), Common::scaledSize(100))
    , m_controllerId(controllerId)
    , m_controller(controller)
    , m_address(new QZIPAddressParts(this))
    , m_port(new QLineEdit(this))
{
    m_port->setFixedWidth(Common::scaledSize(50));
    m_port->setAlignment(Qt::AlignCenter);
    // The validator limits what is typed but lets an unfinished entry stand, and it does not check
    // setText(). An empty field is therefore still possible when OK is pressed.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(portPattern()), m_port));

    auto* portRow = new QFormLayout;
    portRow->setSpacing(Common::scaledSize(10));
    portRow->addRow(Common::plainLabel(Common::tr("ID_RESSTR_DIALOGEDITQZCENTREIP_PORTNO"), this), m_port);

    auto* layout = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_address);
    layout->addSpacing(Common::scaledSize(10));
    layout->addLayout(portRow);
    layout->addSpacing(Common::scaledSize(10));
    layout->addWidget(Common::okCancelButtonBox(this, &DialogEditQZCentreIP::clickedOk,
                                                &DialogEditQZCentreIP::clickedCancel,
                                                Common::tr("ID_RESSTR_DIALOGEDITQZCENTREIP_BUTTONOK"),
                                                Common::tr("ID_RESSTR_DIALOGEDITQZCENTREIP_BUTTONCANCEL")));
    setContentLayout(layout);
    setTitle(Common::tr("ID_RESSTR_DIALOGEDITQZCENTREIP_TITLE"));

    m_address->setAddress(Common::toQString(m_controller.getPanelMonitoringServiceIPAddress(controllerId)));
    m_port->setText(QString::number(m_controller.getPanelMonitoringServicePortNo(controllerId)));
    // Read back from the widgets and not taken from the controller, so that clickedOk() compares
    // texts in the same form. A value the widget merely writes differently does not count as an
    // edit.
    m_loadedAddress = m_address->address();
    m_loadedPort = m_port->text();
}

// The cast keeps the fraction: 280 by 100 gives 2.8, where integer division would give 2.
double DialogEditQZCentreIP::aspectRatio() const
{
    return static_cast<double>(m_preferredSize.width()) / m_preferredSize.height();
}

void DialogEditQZCentreIP::clickedOk()
{
    const QString address = m_address->address();
    const QString port = m_port->text();
    // Stands before the first setter, so a refused entry leaves the controller unchanged and the
    // dialog open for correction.
    if (address.isEmpty() || port.isEmpty() || !Common::isValidUnicastIPv4(address)) {
        CustomMessageBox::information(this, Common::tr("ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEINVALIDIPADDRESS"));
        return;
    }
    if (address != m_loadedAddress)
        m_controller.setPanelMonitoringServiceIPAddress(m_controllerId, Common::toUtf8StdString(address));
    // Converted with the range the pattern allows; without a valid number portNo is empty and the
    // port is not written. A stored port outside the range, such as 0, stays as it is while its
    // text is unedited.
    const auto portNo = TypedNumber::integer(Common::toStdString(port), 1, 65535);
    if (port != m_loadedPort && portNo)
        m_controller.setPanelMonitoringServicePortNo(m_controllerId, static_cast<int>(*portNo));
    accept();
}

void DialogEditQZCentreIP::clickedCancel()
{
    reject();
}

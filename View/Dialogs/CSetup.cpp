/*
 * Builds the setup dialog's tabs, loads them from the controller and the application settings, and
 * writes the values back when OK is clicked. The slots in between change widgets and a few members
 * (colour, image id), and the apply methods called by clickedOk hand these to the controller. Two
 * snapshots taken while loading, the selected card addresses and the monitoring settings, let
 * those methods tell a real change from a plain OK. Some tabs and controls exist only in certain
 * modes, so code that touches them must test the same condition or the pointer.
 */
#include "View/Dialogs/CSetup.h"

#include "Controller/ControllerFacade.h"
#include "View/Dialogs/DialogEditPassCode.h"
#include "View/Dialogs/DialogEditQZCentreIP.h"
#include "View/Dialogs/DialogSelectImage.h"
#include "View/Dialogs/QZIPAddressParts.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Geometry/DialogButtons.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/System/MonitoringAddress.h"
#include "View/Utility/Images/PixmapFunctions.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/ResourcePictures.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TypedNumber.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/Controls/ClickableLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These ids are more than texts to translate: they are the values stored in the project as the
// monitoring destination. loadMonitoring compares against them and applyMonitoring writes them, so
// changing one makes projects that hold the old id load with neither button checked.
const std::string thisPcId = "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_THISPC";
const std::string otherPcId = "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC";
// Fills the address field when the other PC is the destination and no address is there yet, both
// on loading and on switching to that button.
const QString defaultServiceAddress = QStringLiteral("127.0.0.1");
// Put into the port field when this PC is clicked; the port loaded from the project is replaced by
// it.
constexpr int defaultWebViewPort = 50081;
constexpr int defaultSettingPort = 50082;

struct CardColumn
{
    const char* headerId;
    int width;
};

// The position in this array is the tree's column number, and CardColumnIndex names the same
// positions: a column added or moved here must be added or moved there too. Widths are in unscaled
// units and go through scaledSize.
const CardColumn cardColumns[] = {
    {"ID_RESSTR_SETUP_LABELHEADERNETWORKCARD", 240}, {"ID_RESSTR_SETUP_LABELHEADERSTATUS", 60},
    {"ID_RESSTR_SETUP_LABELHEADERIPADDRESS", 125},   {"ID_RESSTR_SETUP_LABELHEADERSUBNETMASK", 125},
    {"ID_RESSTR_SETUP_LABELHEADERMACADDRESS", 125},
};
enum CardColumnIndex { NameColumn, StatusColumn, AddressColumn, MaskColumn, MacColumn };

QLabel* heading(const char* id, QWidget* parent)
{
    QLabel* label = Common::plainLabel(Common::tr(id), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The order matters: the tabs create the widgets, loadSettings fills them, and only then are the
// buttons made. With networkOnly the Security, Log and Other settings tabs are not built, so their
// widgets must not be used in that mode.
CSetup::CSetup(QWidget* parent, bool networkOnly, bool applyToProject, ControllerFacade& controller)
    : CustomDialog(parent, true, false)
    , m_controller(controller)
    , m_networkOnly(networkOnly)
    , m_otherSettingsShown(Common::isFullApplication() && !networkOnly)
    , m_applyToProject(applyToProject)
    , m_tabs(new QTabWidget(this))
{
    // Both choosers are kept as functions, and the slots that call them also cope with an empty
    // one. An invalid colour, which QColorDialog gives on cancel, means that nothing was chosen.
    m_colorChooser = [this](const QColor& initial) {
        return QColorDialog::getColor(initial, this, QString(), QColorDialog::ShowAlphaChannel);
    };
    m_imageChooser = [this] {
        DialogSelectImage dialog(m_tabs, m_controller);
        dialog.exec();
        return dialog.result();
    };
    m_tabs->addTab(buildNetworkTab(), Common::tr("ID_RESSTR_SETUP_LABELTABNETWORK"));
    if (!networkOnly) {
        m_tabs->addTab(buildSecurityTab(), Common::tr("ID_RESSTR_SETUP_LABELTABSECURITY"));
        m_tabs->addTab(buildLogTab(), Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELTABLOG"));
        if (m_otherSettingsShown)
            m_tabs->addTab(buildOtherSettingsTab(), Common::tr("ID_RESSTR_SETUP_LABELTABOTHERSETTINGS"));
    }
    // The few tabs show side by side: the dialog is at least as wide as
    // their row, in whatever font sizes them, rather than scrolling it.
    m_tabs->setUsesScrollButtons(false);
    // Selecting the project's cards in here already raises itemSelectionChanged while the OK
    // button does not exist yet, which is why cardSelectionChanged tests m_okButton.
    loadSettings();

    QDialogButtonBox* buttons = Common::okCancelButtonBox(this, &CSetup::clickedOk, &CSetup::clickedClose);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    setContentLayout(layout);
    // Again in the fonts the frame gave.
    fitCardColumns();
    setTitle(Common::tr("ID_RESSTR_SETUP_TITLE"));
    // A double click on a card acts as OK only where the Other settings tab is absent, that is
    // with networkOnly or outside the full application.
    if (!m_otherSettingsShown)
        connect(m_cardTree, &QTreeWidget::itemDoubleClicked, this, &CSetup::clickedOk);
    m_okButton->setFocus();
}

CSetup::~CSetup() = default;

// ---- Building -----------------------------------------------------------------

QWidget* CSetup::buildNetworkTab()
{
    auto* page = new QWidget(this);
    QLabel* caption = Common::plainLabel(Common::tr("ID_RESSTR_SETUP_LABELSELECTNETWORK"), page);
    caption->setWordWrap(true);
    m_cardTree = new QTreeWidget(page);
    m_cardTree->setRootIsDecorated(false);
    // In this mode a click toggles one card and leaves the others selected; the upper limit on the
    // number of cards is kept by cardItemClicked.
    m_cardTree->setSelectionMode(QAbstractItemView::MultiSelection);
    m_cardTree->setColumnCount(static_cast<int>(std::size(cardColumns)));
    QStringList headers;
    for (const CardColumn& column : cardColumns)
        headers << Common::tr(column.headerId);
    m_cardTree->setHeaderLabels(headers);
    for (int i = 0; i < m_cardTree->columnCount(); ++i) {
        m_cardTree->setColumnWidth(i, Common::scaledSize(cardColumns[i].width));
        m_cardTree->header()->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    }
    connect(m_cardTree, &QTreeWidget::itemSelectionChanged, this, &CSetup::cardSelectionChanged);
    connect(m_cardTree, &QTreeWidget::itemClicked, this, &CSetup::cardItemClicked);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(caption);
    layout->addWidget(m_cardTree);
    return page;
}

// Lays the page out on one grid: column 0 is a narrow indent under the headings, column 1 holds
// the labels, column 2 the controls and column 3 the timeout's value. The variable row is the next
// free line and is shared by both helper lambdas.
QWidget* CSetup::buildSecurityTab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(heading("ID_RESSTR_SETUP_LABELPASSCODE", page), row++, 0, 1, 4);
    // Takes a whole row for itself and moves on to the next one, unlike labelled below.
    const auto codeButton = [&](const char* id, void (CSetup::*slot)()) {
        auto* button = new QPushButton(Common::tr(id), page);
        connect(button, &QPushButton::clicked, this, slot);
        grid->addWidget(button, row++, 1, 1, 2, Qt::AlignLeft);
        return button;
    };
    // Only open type 1, the level that authenticate stores for an administrator, gets the button
    // for the administrator code.
    if (m_controller.getOpenType() == 1)
        m_adminButton = codeButton("ID_RESSTR_SETUP_BUTTONEDITADMINISTRATORCODE", &CSetup::clickedEditAdminPassCode);
    m_powerUserButton = codeButton("ID_RESSTR_SETUP_BUTTONEDITPOWERUSERCODE", &CSetup::clickedEditPowerUserPassCode);
    m_unlockButton = codeButton("ID_RESSTR_SETUP_BUTTONEDITUNLOCKCODE", &CSetup::clickedEditUnlockPassCode);

    grid->addWidget(heading("ID_RESSTR_SETUP_LABELSCREENLOCK", page), row++, 0, 1, 4);
    // Leaves row where it is, so that the timeout can still put its value into column 3 of the
    // same line. The caller has to advance row, or the next control lands on top of this one.
    const auto labelled = [&](const char* id, QWidget* control) {
        grid->addWidget(Common::plainLabel(Common::tr(id), page), row, 1);
        grid->addWidget(control, row, 2, Qt::AlignLeft);
    };
    m_lockEnabled = new QCheckBox(page);
    connect(m_lockEnabled, &QCheckBox::stateChanged, this, &CSetup::changedStateScreenlockEnabled);
    labelled("ID_RESSTR_SETUP_LABELSCREENLOCKENABLE", m_lockEnabled);
    ++row;

    m_timeout = new QSlider(Qt::Horizontal, page);
    // The slider clamps what it is given: a stored time of 3600 loads as 1800, and OK then stores
    // 1800. The range is set before valueChanged is connected, so the first label text has to come
    // from loadSecurity.
    m_timeout->setRange(5, 1800);
    m_timeout->setTickPosition(QSlider::TicksBothSides);
    m_timeout->setTickInterval(200);
    m_timeout->setMinimumWidth(Common::scaledSize(200));
    m_timeoutValue = Common::plainLabel(QString(), page);
    m_timeoutValue->setAlignment(Qt::AlignCenter);
    m_timeoutValue->setMinimumWidth(Common::scaledSize(60));
    connect(m_timeout, &QSlider::valueChanged, this, &CSetup::screenlockTimeChanged);
    labelled("ID_RESSTR_SETUP_LABELSCREENLOCKTIMEOUT", m_timeout);
    grid->addWidget(m_timeoutValue, row++, 3);

    const int side = Common::scaledSize(50);
    m_swatch = new ClickableLabel(page);
    m_swatch->setTextFormat(Qt::PlainText);
    m_swatch->setFixedSize(side, side);
    m_swatch->setAutoFillBackground(true);
    connect(m_swatch, &ClickableLabel::clicked, this, &CSetup::clickedScreenlockColorSelect);
    labelled("ID_RESSTR_SETUP_LABELSCREENLOCKBACKGROUNDCOLOR", m_swatch);
    ++row;

    m_thumbnail = new ClickableLabel(page);
    m_thumbnail->setTextFormat(Qt::PlainText);
    m_thumbnail->setFixedSize(side, side);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setStyleSheet(styleSheetLabel());
    connect(m_thumbnail, &ClickableLabel::clicked, this, &CSetup::clickedScreenlockImageSelect);
    m_clearImage = new QPushButton(page);
    m_clearImage->setIcon(Common::resourceIcon(QStringLiteral(":/images/widget_device_icon/Dustbox.svg")));
    m_clearImage->setIconSize(QSize(Common::scaledSize(24), Common::scaledSize(24)));
    connect(m_clearImage, &QPushButton::clicked, this, &CSetup::clickedScreenlockImageClear);
    auto* image = new QHBoxLayout;
    image->setContentsMargins(0, 0, 0, 0);
    image->addWidget(m_thumbnail);
    image->addWidget(m_clearImage, 0, Qt::AlignBottom);
    image->addStretch();
    grid->addWidget(Common::plainLabel(Common::tr("ID_RESSTR_SETUP_LABELSCREENLOCKIMAGE"), page), row, 1);
    grid->addLayout(image, row++, 2);

    // The combo box shows translations while the project stores these ids, and the two are matched
    // by position: index 2 shows the translated text and stores
    // ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL. The box must therefore be filled in the same order
    // and not be sorted.
    m_expansionModes = QStringList{QStringLiteral("ID_RESSTR_LISTS_EXPANSIONMODE_NONE"),
                        QStringLiteral("ID_RESSTR_LISTS_EXPANSIONMODE_FULL"),
                        QStringLiteral("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL"),
                        QStringLiteral("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT")};
    m_expansionMode = new QComboBox(page);
    m_expansionMode->setFixedWidth(Common::scaledSize(100));
    for (const QString& id : m_expansionModes)
        m_expansionMode->addItem(Common::tr(id));
    labelled("ID_RESSTR_SETUP_LABELSCREENLOCKIMAGEEXPANSIONMODE", m_expansionMode);
    ++row;
    grid->setColumnMinimumWidth(0, Common::scaledSize(10));
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    // The full application has no such check box, so loadSecurity and clickedOk test m_fullScreen
    // before they use it.
    if (!Common::isFullApplication()) {
        m_fullScreen = new QCheckBox(Common::tr("ID_RESSTR_SETUP_LABELOPENWITHFULLSCREENSTYLE"), page);
        layout->addWidget(m_fullScreen);
    }
    layout->addStretch();
    return page;
}

QWidget* CSetup::buildLogTab()
{
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELDESTINATIONQZMONITORING"), page);
    // Both buttons have the group box as their parent, which makes them exclude each other without
    // a QButtonGroup.
    m_thisPc = new QRadioButton(Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_RADIOBUTTONTHISPC"), group);
    m_otherPc = new QRadioButton(Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_RADIOBUTTONOTHERPC"), group);
    // Connected to clicked and not to toggled: setChecked in loadMonitoring raises no clicked
    // signal, so loading does not run the slot that would put default values over the stored ones.
    connect(m_thisPc, &QRadioButton::clicked, this, &CSetup::changedQZCentreIPEnabled);
    connect(m_otherPc, &QRadioButton::clicked, this, &CSetup::changedQZCentreIPEnabled);
    m_address = new QZIPAddressParts(group, Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELDESTINATIONIP"));
    m_portLabel = Common::plainLabel(Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELPORTNO"), group);
    m_port = new QLineEdit(group);
    m_port->setFixedWidth(Common::scaledSize(50));
    m_port->setAlignment(Qt::AlignCenter);
    // The validator restricts typing but lets unfinished text stand in the field, so
    // applyMonitoring still parses the port and checks its range itself.
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(DialogEditQZCentreIP::portPattern()), m_port));
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(m_portLabel);
    portRow->addWidget(m_port);
    portRow->addStretch();
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_thisPc);
    groupLayout->addWidget(m_otherPc);
    groupLayout->addWidget(m_address);
    groupLayout->addLayout(portRow);

    QLabel* configure = Common::plainLabel(Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELCONFIGUREQZCENTRE"), page);
    configure->setWordWrap(true);
    int settingPort = defaultSettingPort;
    Common::localMonitoringServicePort(settingPort, QStringLiteral("SettingPort"));
    // Our own markup: the link to the monitoring service's settings page,
    // holding nothing but the port number.
    auto* link = new QLabel(page);
    link->setTextFormat(Qt::RichText);
    link->setText(Common::tr("ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELLINKQZCENTRECONFIG").arg(settingPort));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(configure);
    layout->addWidget(link);
    layout->addStretch();
    return page;
}

QWidget* CSetup::buildOtherSettingsTab()
{
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(Common::tr("ID_RESSTR_SETUP_LABELMEASUREMENTUNIT"), page);
    // As on the Log tab, the common parent makes the three units exclusive. All three can still be
    // unchecked after loading, which applyMeasurementUnit treats as points.
    m_inches = new QRadioButton(Common::tr("ID_RESSTR_SETUP_RADIOBUTTONUNITINCHES"), group);
    m_centimetres = new QRadioButton(Common::tr("ID_RESSTR_SETUP_RADIOBUTTONUNITCENTIMETERS"), group);
    m_points = new QRadioButton(Common::tr("ID_RESSTR_SETUP_RADIOBUTTONUNITPOINTS"), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_inches);
    groupLayout->addWidget(m_centimetres);
    groupLayout->addWidget(m_points);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// The card list is at least as wide as its columns need in the dialog's
// fonts and style (each as wide as its heading and its widest cell), with
// its frame and room for a vertical scroll bar: the layouts make the tab and
// the dialog wide enough for it, so no column, the MAC address at the end
// least of all, hides behind a horizontal scroll bar.
void CSetup::fitCardColumns()
{
    // Applies the style sheet and its fonts first; size hints taken from an unpolished tree could
    // be too small for the text finally drawn.
    m_cardTree->ensurePolished();
    const QHeaderView& header = *m_cardTree->header();
    // Seen through the base class because QTreeView declares sizeHintForColumn protected, while in
    // QAbstractItemView it is public.
    const QAbstractItemView& view = *m_cardTree;
    int columns = 0;
    // Each column counts with the larger of its two hints: a heading of 70 over cells of at most
    // 110 adds 110, and a heading of 90 over cells of 60 adds 90.
    for (int i = 0; i < m_cardTree->columnCount(); ++i)
        columns += std::max(header.sectionSizeHint(i), view.sizeHintForColumn(i));
    m_cardTree->setMinimumWidth(columns + 2 * m_cardTree->frameWidth()
                                + m_cardTree->verticalScrollBar()->sizeHint().width());
}

// ---- Loading ------------------------------------------------------------------

void CSetup::fillNetworkCards()
{
    m_cardTree->clear();
    // clear has just deleted the items, so the map's pointers must go with them before anything
    // looks up a card.
    m_cardItems.clear();
    std::vector<Network::AdapterEntry> adapters;
    m_controller.getNetworkAdapters(adapters);
    for (const Network::AdapterEntry& adapter : adapters) {
        auto* item = new QTreeWidgetItem(m_cardTree);
        // The description is read in the system's local 8-bit encoding, unlike the other texts of
        // the row, which go through toQString.
        item->setText(NameColumn, QString::fromLocal8Bit(adapter.description.c_str()));
        item->setText(StatusColumn, Common::tr(adapter.operational ? "ID_RESSTR_SETUP_NETWORKCARDSTATUSUP"
                                                                   : "ID_RESSTR_SETUP_NETWORKCARDSTATUSDOWN"));
        item->setText(AddressColumn, Common::toQString(adapter.ipAddress));
        item->setText(MaskColumn, Common::toQString(adapter.subnetMask));
        item->setText(MacColumn, Common::toQString(adapter.macAddress));
        // A card that is down is still listed, but the user cannot click it into the selection.
        item->setDisabled(!adapter.operational);
        // The address is the key that cardItem and applyNetwork use. Where adapters report the
        // same address, the map holds the last one, though each has its row in the tree.
        m_cardItems[item->text(AddressColumn)] = item;
    }
    fitCardColumns();
}

void CSetup::refreshNetworkCards()
{
    fillNetworkCards();
}

// Answers null for an address that is not in the list, so the result must be tested before use.
QTreeWidgetItem* CSetup::cardItem(const QString& address) const
{
    const auto found = m_cardItems.find(address);
    return found == m_cardItems.end() ? nullptr : found->second;
}

// Runs once from the constructor, after the tabs are built. It selects the cards that the project
// already uses and notes their addresses, which applyNetwork later takes as the state to compare
// with.
void CSetup::loadSettings()
{
    fillNetworkCards();
    const int count = m_controller.getNetworkAddressCount();
    for (const auto& [address, item] : m_cardItems) {
        for (int i = 0; i < count; ++i) {
            // Address and MAC address must both belong to the same project entry. A different card
            // that now holds a stored IP address is therefore not taken for the project's card.
            if (item->text(AddressColumn) == Common::toQString(m_controller.getNetworkIPAddress(i))
                && item->text(MacColumn) == Common::toQString(m_controller.getNetworkMACAddress(i))) {
                m_selectedAddresses << address;
                item->setSelected(true);
                break;
            }
        }
    }
    // Opening the dialog changes nothing: communication is stopped only when
    // OK leaves no card selected.
    if (m_networkOnly)
        return;
    // From here on the widgets belong to tabs that a network-only dialog does not build, hence the
    // return above.
    loadSecurity();
    loadMonitoring();
    if (m_otherSettingsShown) {
        // A setting that was not stored yet counts as points. A stored value that equals none of
        // the three leaves all buttons unchecked.
        const QString unit = Common::settingsValue(Common::measurementUnitSetting, Common::unitPoints).toString();
        m_inches->setChecked(unit == Common::unitInches);
        m_centimetres->setChecked(unit == Common::unitCentimetres);
        m_points->setChecked(unit == Common::unitPoints);
    }
}

void CSetup::loadSecurity()
{
    const bool enabled = m_controller.isScreenLockEnabled();
    m_lockEnabled->setChecked(enabled);
    // Called directly because setChecked signals only a change: a new box is unchecked already, so
    // for a disabled lock no signal comes and the controls below would stay enabled.
    changedStateScreenlockEnabled(enabled ? Qt::Checked : Qt::Unchecked);
    m_timeout->setValue(m_controller.getScreenLockTime());
    // The same reason as above: a stored time of 5 equals the slider's starting value, so setValue
    // raises no signal and the label would stay empty.
    screenlockTimeChanged(m_timeout->value());
    int red = 0, green = 0, blue = 0, alpha = 255;
    m_controller.getScreenLockColor(red, green, blue, alpha);
    // QColor turns invalid when a component is out of range, so each one is clamped first: 300
    // becomes 255 and -1 becomes 0.
    setSwatchColor(QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255), qBound(0, alpha, 255)));
    m_screenLockImageId = m_controller.getScreenLockImageId();
    showScreenLockImage();
    // indexOf gives -1 for a text that is not in the list, and max turns that into 0, the entry
    // for no expansion.
    m_expansionMode->setCurrentIndex(
        std::max(0, m_expansionModes.indexOf(Common::toQString(m_controller.getScreenLockImageText()))));
    if (m_fullScreen)
        m_fullScreen->setChecked(m_controller.isFullScreenStyle(m_controller.getCurrentPanelAndPage().first));
}

// Reads the three monitoring values as the controller holds them now. It is called once on loading
// and again after applyMonitoring's setters, so comparing the two results shows whether OK changed
// anything.
CSetup::MonitoringSettings CSetup::storedMonitoringSettings() const
{
    return {m_controller.getMonitoringServiceDestinationText(), m_controller.getMonitoringServiceIPAddress(),
            m_controller.getMonitoringServicePortNo()};
}

// A destination that is neither id checks neither button and leaves the address and port controls
// enabled, as they were built. The port is shown in every case.
void CSetup::loadMonitoring()
{
    m_loadedMonitoring = storedMonitoringSettings();
    if (m_loadedMonitoring.destination == thisPcId) {
        m_thisPc->setChecked(true);
        m_address->setAddress(QString());
        setMonitoringControlsEnabled(false);
    } else if (m_loadedMonitoring.destination == otherPcId) {
        m_otherPc->setChecked(true);
        const QString address = Common::toQString(m_loadedMonitoring.address);
        m_address->setAddress(address.isEmpty() ? defaultServiceAddress : address);
        setMonitoringControlsEnabled(true);
    }
    m_port->setText(QString::number(m_loadedMonitoring.port));
}

// ---- Slots ----------------------------------------------------------------------

void CSetup::cardSelectionChanged()
{
    // Hands the keyboard focus back to OK after a card was picked. The pointer is still null while
    // the constructor loads the cards.
    if (m_okButton)
        m_okButton->setFocus();
}

// Keeps the selection within maximumSelectedCards by undoing the click just made; the cards chosen
// earlier stay. A click that deselects a card finds it unselected and changes nothing.
void CSetup::cardItemClicked(QTreeWidgetItem* item, int)
{
    if (item && item->isSelected() && m_cardTree->selectedItems().size() > maximumSelectedCards)
        item->setSelected(false);
}

// The kind is also the index into m_passCodeDialogs, so it must be one of the constants the three
// slots below pass. A dialog is created on first use and kept after it closes, because clickedOk
// calls its applyCode later. Opening it again clears its edits first.
void CSetup::editPassCode(int kind)
{
    std::unique_ptr<DialogEditPassCode>& dialog = m_passCodeDialogs[static_cast<std::size_t>(kind)];
    if (dialog)
        dialog->clearEdits();
    else
        dialog = std::make_unique<DialogEditPassCode>(this, kind, -1, m_controller);
    dialog->exec();
}

void CSetup::clickedEditAdminPassCode()
{
    editPassCode(DialogEditPassCode::Administrator);
}

void CSetup::clickedEditPowerUserPassCode()
{
    editPassCode(DialogEditPassCode::PowerUser);
}

void CSetup::clickedEditUnlockPassCode()
{
    editPassCode(DialogEditPassCode::Unlock);
}

// Greys out every screen lock control but the check box itself. Their values stay and are stored
// on OK even while the lock is off.
void CSetup::changedStateScreenlockEnabled(int state)
{
    const bool enabled = state == Qt::Checked;
    for (QWidget* control : std::initializer_list<QWidget*>{m_timeout, m_timeoutValue, m_swatch, m_thumbnail,
                                                           m_clearImage, m_expansionMode})
        control->setEnabled(enabled);
}

void CSetup::screenlockTimeChanged(int time)
{
    m_timeoutValue->setText(Common::tr("ID_RESSTR_SETUP_LABELSCREENLOCKTIMEOUTVALUE").arg(time));
}

// m_color is what applyScreenLock stores; the style sheet only shows it. Setting the colour
// anywhere else would let the two drift apart.
void CSetup::setSwatchColor(const QColor& color)
{
    m_color = color;
    m_swatch->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4);")
                                .arg(color.red())
                                .arg(color.green())
                                .arg(color.blue())
                                .arg(color.alpha()));
}

void CSetup::clickedScreenlockColorSelect()
{
    const QColor chosen = m_colorChooser ? m_colorChooser(m_color) : QColor();
    if (chosen.isValid())
        setSwatchColor(chosen);
}

// Also serves as its own callback: the waiter passed to the image cache calls this method again,
// so a thumbnail that was not there on the first call can still be shown. Until then the label is
// empty.
void CSetup::showScreenLockImage()
{
    // Made once and then reused for each later request.
    if (!m_thumbnailLanded)
        m_thumbnailLanded = std::make_unique<PictureWaiter>([this] { showScreenLockImage(); });
    // A negative id means that no image is chosen, and the cache is not asked at all.
    const QPixmap thumbnail = m_screenLockImageId < 0
                                  ? QPixmap()
                                  : QZCFileImagesCache::instance().thumbnail(m_screenLockImageId, *m_thumbnailLanded);
    if (thumbnail.isNull()) {
        m_thumbnail->clear();
        return;
    }
    const int side = Common::scaledSize(50);
    m_thumbnail->setPixmap(Common::scaledPixmap(thumbnail, QSize(side, side), Qt::KeepAspectRatio));
}

// The chooser's answer counts only if its first part is not empty and its second part is a whole
// decimal number: "12" gives image 12, while "12a" or an empty text leaves the present image as it
// is.
void CSetup::clickedScreenlockImageSelect()
{
    const ImageReference chosen = m_imageChooser ? m_imageChooser() : ImageReference();
    bool numeric = false;
    const int id = chosen.second.toInt(&numeric, 10);
    if (chosen.first.isEmpty() || !numeric)
        return;
    m_screenLockImageId = id;
    showScreenLockImage();
}

void CSetup::clickedScreenlockImageClear()
{
    // The value -1 stands for no image, and it reaches the controller only on OK.
    m_screenLockImageId = -1;
    m_thumbnail->clear();
}

void CSetup::setMonitoringControlsEnabled(bool enabled)
{
    m_address->setEnabled(enabled);
    m_portLabel->setEnabled(enabled);
    m_port->setEnabled(enabled);
}

// Serves both radio buttons, so it goes by which one is checked and not by the sender. Switching
// to this PC empties the address and resets the port to 50081; switching to the other PC keeps an
// address that is there and does not touch the port.
void CSetup::changedQZCentreIPEnabled()
{
    if (m_thisPc->isChecked()) {
        setMonitoringControlsEnabled(false);
        m_address->setAddress(QString());
        m_port->setText(QString::number(defaultWebViewPort));
    } else if (m_otherPc->isChecked()) {
        if (m_address->address().isEmpty())
            m_address->setAddress(defaultServiceAddress);
        setMonitoringControlsEnabled(true);
    }
}

// An index without a tab is ignored, which matters because the number of tabs depends on the mode:
// a network-only dialog has just index 0.
void CSetup::setCurrentTab(int index)
{
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

// ---- OK -------------------------------------------------------------------------

void CSetup::applyNetwork()
{
    QStringList addresses;
    QStringList masks;
    for (const auto& [address, item] : m_cardItems) {
        if (item->isSelected()) {
            addresses << address;
            masks << item->text(MaskColumn);
        }
    }
    // Equal sizes plus every loaded address still being selected means the same set, whatever the
    // order. With A and B loaded and A and C selected, the sizes match but B is missing, so the
    // selection counts as changed.
    bool unchanged = addresses.size() == m_selectedAddresses.size();
    for (const QString& loaded : m_selectedAddresses)
        unchanged = unchanged && addresses.contains(loaded);
    if (!unchanged) {
        m_selectedAddresses = addresses;
        m_selectedSubnetMasks << masks;
    }
    // Without a project to apply to, the choice stays in this dialog's members and the controller
    // is left alone.
    if (!m_applyToProject)
        return;
    // No card selected stops communication even if none was selected on loading; the stored
    // addresses are cleared only when the selection changed.
    if (addresses.isEmpty()) {
        m_controller.stopCommunication();
        if (!unchanged)
            m_controller.clearNetworkAddresses();
        return;
    }
    if (unchanged)
        return;
    // The chosen cards replace the project's network settings.
    m_controller.clearNetworkAddresses();
    for (const QString& address : addresses) {
        // at cannot fail here, since the addresses were collected from this map's keys a few steps
        // above.
        const QTreeWidgetItem* item = m_cardItems.at(address);
        m_controller.setCommunicationSettings(0, Common::toUtf8StdString(address),
                                              Common::toUtf8StdString(item->text(MaskColumn)),
                                              Common::toUtf8StdString(item->text(MacColumn)));
    }
}

void CSetup::applyScreenLock()
{
    // Has to be read before the setters below run, since setScreenLockImageId replaces it and the
    // clean-up further down needs the old id.
    const int previousImageId = m_controller.getScreenLockImageId();
    m_controller.setScreenLockEnabled(m_lockEnabled->isChecked());
    m_controller.setScreenLockTime(m_timeout->value());
    m_controller.setScreenLockColor(m_color.red(), m_color.green(), m_color.blue(), m_color.alpha());
    // The new id goes in before isImageInUse is asked about the previous one; the other way round,
    // the lock screen itself would still refer to the old image.
    m_controller.setScreenLockImageId(m_screenLockImageId);
    // The id is stored, not the translated text. An index of -1, when nothing is selected, gives
    // an empty string through value.
    m_controller.setScreenLockImageText(
        Common::toUtf8StdString(m_expansionModes.value(m_expansionMode->currentIndex())));
    // The kiosk keeps no image that nothing shows any more.
    if (!Common::isFullApplication() && previousImageId != -1 && !m_controller.isImageInUse(previousImageId))
        m_controller.setImageData(previousImageId);
    const int mode = m_controller.getMode();
    // In these two modes the change also acts at once: an enabled lock is told of user activity, a
    // disabled one is stopped. In other modes the values are just stored.
    if (mode == 3 || mode == 4) {
        if (m_lockEnabled->isChecked())
            m_controller.notifyUserActivity();
        else
            m_controller.stopScreenLock();
    }
}

void CSetup::applyMonitoring()
{
    const bool otherPc = m_otherPc->isChecked();
    // With neither button checked an empty destination is stored, which loads again as neither
    // button checked.
    const std::string destination = m_thisPc->isChecked() ? thisPcId : otherPc ? otherPcId : std::string();
    const QString address = m_address->address();
    // Only the other PC keeps an address, and only a valid unicast one. Otherwise an empty string
    // is stored, in whose place loadMonitoring shows the default address if the other PC is the
    // destination.
    const std::string storedAddress =
        otherPc && Common::isValidUnicastIPv4(address) ? Common::toUtf8StdString(address) : std::string();
    // An empty field or a number outside 1 to 65535, such as 70000, leaves the stored port as it
    // was and shows no message.
    if (const auto port = TypedNumber::integer(Common::toStdString(m_port->text()), 1, 65535))
        m_controller.setMonitoringServicePortNo(static_cast<int>(*port));
    m_controller.setMonitoringServiceDestinationText(destination);
    m_controller.setMonitoringServiceIPAddress(storedAddress);
    // Changed settings take effect whichever tab is current.
    if (!(storedMonitoringSettings() == m_loadedMonitoring))
        m_controller.notifyNetworkSettingsChanged();
}

void CSetup::applyMeasurementUnit()
{
    const char* unit = m_inches->isChecked()        ? Common::unitInches
                       : m_centimetres->isChecked() ? Common::unitCentimetres
                                                    : Common::unitPoints;
    // The old value must be read before the new one is written, because the signal goes out only
    // when the unit differs from it.
    const QString previous = Common::settingsValue(Common::measurementUnitSetting).toString();
    Common::setSettingsValue(Common::measurementUnitSetting, QString::fromLatin1(unit));
    if (previous != QLatin1String(unit))
        Q_EMIT changedSizePositionMeasurementUnit();
}

// Applies the tabs in turn and closes the dialog. m_applyToProject holds back only the network
// settings and the final notice; the other tabs' values are stored whenever their tabs exist.
void CSetup::clickedOk()
{
    applyNetwork();
    if (!m_networkOnly) {
        applyScreenLock();
        if (m_fullScreen)
            m_controller.setPanelFullScreenStyle(m_controller.getCurrentPanelAndPage().first,
                                                 m_fullScreen->isChecked());
        applyMonitoring();
        if (m_otherSettingsShown)
            applyMeasurementUnit();
        // A code dialog exists only if its button was clicked, so the others are null here. The
        // codes are applied at this point and not when their own dialog closes.
        for (const auto& dialog : m_passCodeDialogs) {
            if (dialog)
                dialog->applyCode();
        }
    }
    // Comes after all the setters, so whoever reacts to the notice finds the new values in the
    // controller.
    if (m_applyToProject)
        m_controller.notifySetupApplied();
    accept();
}

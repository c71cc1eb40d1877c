#pragma once

#include "View/Dialogs/CustomDialog.h"
#include "View/Utility/Images/ImageReference.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class PictureWaiter;

class ClickableLabel;
class ControllerFacade;
class DialogEditPassCode;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QZIPAddressParts;

// The "Setup" dialog: the network cards that reach the devices, the
// project's pass codes, the automatic screen lock, the monitoring-service
// destination and (in the full application) the measurement unit. It reads
// every value when it opens and changes nothing before OK; OK writes the
// values back and replaces the project's network settings with the cards
// chosen. A network-only dialog shows the card list alone; one that does not
// apply to the project only reports the cards chosen.
class CSetup : public CustomDialog
{
    Q_OBJECT

public:
    enum Tab { NetworkTab = 0, SecurityTab = 1, LogTab = 2, OtherSettingsTab = 3 };
    static constexpr int maximumSelectedCards = 8;

    CSetup(QWidget* parent, bool networkOnly, bool applyToProject, ControllerFacade& controller);
    ~CSetup() override;

    double aspectRatio() const override { return 0; }

    // After the dialog: the addresses chosen (the matching cards when OK left
    // the selection as it was) and, after a changed selection, their masks.
    const QStringList& selectedAddresses() const { return m_selectedAddresses; }
    const QStringList& selectedSubnetMasks() const { return m_selectedSubnetMasks; }

    void refreshNetworkCards();
    void setCurrentTab(int index);

    // Replace the colour and image dialogs (tests, other front ends). A
    // colour chooser answers an invalid colour for cancel, an image chooser
    // an empty reference.
    void setColorChooser(std::function<QColor(const QColor&)> chooser) { m_colorChooser = std::move(chooser); }
    void setImageChooser(std::function<ImageReference()> chooser) { m_imageChooser = std::move(chooser); }

    QTabWidget* tabs() const { return m_tabs; }
    QTreeWidget* cardTree() const { return m_cardTree; }
    QTreeWidgetItem* cardItem(const QString& address) const;
    QCheckBox* fullScreenBox() const { return m_fullScreen; }
    QCheckBox* lockEnabledBox() const { return m_lockEnabled; }
    QSlider* timeoutSlider() const { return m_timeout; }
    QLabel* timeoutLabel() const { return m_timeoutValue; }
    ClickableLabel* colorSwatch() const { return m_swatch; }
    ClickableLabel* imageThumbnail() const { return m_thumbnail; }
    QPushButton* imageClearButton() const { return m_clearImage; }
    QComboBox* expansionModeBox() const { return m_expansionMode; }
    QPushButton* adminCodeButton() const { return m_adminButton; }
    QPushButton* powerUserCodeButton() const { return m_powerUserButton; }
    QPushButton* unlockCodeButton() const { return m_unlockButton; }
    QRadioButton* thisPcButton() const { return m_thisPc; }
    QRadioButton* otherPcButton() const { return m_otherPc; }
    QZIPAddressParts* addressEditor() const { return m_address; }
    QLineEdit* portEdit() const { return m_port; }
    QRadioButton* inchesButton() const { return m_inches; }
    QRadioButton* centimetresButton() const { return m_centimetres; }
    QRadioButton* pointsButton() const { return m_points; }
    QPushButton* okButton() const { return m_okButton; }
    int screenLockImageId() const { return m_screenLockImageId; }
    QColor swatchColor() const { return m_color; }

Q_SIGNALS:
    void changedSizePositionMeasurementUnit();

public Q_SLOTS:
    void clickedOk();
    void cardSelectionChanged();
    void cardItemClicked(QTreeWidgetItem* item, int column);
    void clickedEditAdminPassCode();
    void clickedEditPowerUserPassCode();
    void clickedEditUnlockPassCode();
    void changedStateScreenlockEnabled(int state);
    void screenlockTimeChanged(int time);
    void clickedScreenlockColorSelect();
    void clickedScreenlockImageSelect();
    void clickedScreenlockImageClear();
    void changedQZCentreIPEnabled();

private:
    struct MonitoringSettings
    {
        std::string destination;
        std::string address;
        int port = 0;
        bool operator==(const MonitoringSettings& other) const
        {
            return destination == other.destination && address == other.address && port == other.port;
        }
    };

    QWidget* buildNetworkTab();
    QWidget* buildSecurityTab();
    QWidget* buildLogTab();
    QWidget* buildOtherSettingsTab();
    void fillNetworkCards();
    void fitCardColumns();
    void loadSettings();
    void loadSecurity();
    void loadMonitoring();
    void applyNetwork();
    void applyScreenLock();
    void applyMonitoring();
    void applyMeasurementUnit();
    void editPassCode(int kind);
    void setSwatchColor(const QColor& color);
    void showScreenLockImage();
    void setMonitoringControlsEnabled(bool enabled);
    MonitoringSettings storedMonitoringSettings() const;

    ControllerFacade& m_controller;
    const bool m_networkOnly;
    const bool m_otherSettingsShown;
    const bool m_applyToProject;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_cardTree = nullptr;
    std::map<QString, QTreeWidgetItem*> m_cardItems;
    QStringList m_selectedAddresses;
    QStringList m_selectedSubnetMasks;
    QCheckBox* m_fullScreen = nullptr;
    QCheckBox* m_lockEnabled = nullptr;
    QSlider* m_timeout = nullptr;
    QLabel* m_timeoutValue = nullptr;
    ClickableLabel* m_swatch = nullptr;
    ClickableLabel* m_thumbnail = nullptr;
    // Shows the screen-lock picture's thumbnail once it is decoded.
    std::unique_ptr<PictureWaiter> m_thumbnailLanded;
    QPushButton* m_clearImage = nullptr;
    QComboBox* m_expansionMode = nullptr;
    QStringList m_expansionModes;
    int m_screenLockImageId = -1;
    QColor m_color;
    std::array<std::unique_ptr<DialogEditPassCode>, 3> m_passCodeDialogs;
    QPushButton* m_adminButton = nullptr;
    QPushButton* m_powerUserButton = nullptr;
    QPushButton* m_unlockButton = nullptr;
    QRadioButton* m_inches = nullptr;
    QRadioButton* m_centimetres = nullptr;
    QRadioButton* m_points = nullptr;
    QRadioButton* m_thisPc = nullptr;
    QRadioButton* m_otherPc = nullptr;
    QZIPAddressParts* m_address = nullptr;
    QLabel* m_portLabel = nullptr;
    QLineEdit* m_port = nullptr;
    QPushButton* m_okButton = nullptr;
    MonitoringSettings m_loadedMonitoring;
    std::function<QColor(const QColor&)> m_colorChooser;
    std::function<ImageReference()> m_imageChooser;
};

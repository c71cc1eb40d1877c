#pragma once

#include <QObject>
#include <QString>
#include <QTreeWidgetItem>

#include <array>
#include <cstdint>

class ControllerFacade;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;

// One device row of the controller-selection dialog: the device's model,
// how it is matched in the open project (unit id or manual IP address), the
// identifier and whether the open project already has that device.
class DialogSelectControllerTreeItems : public QObject, public QTreeWidgetItem
{
    Q_OBJECT

public:
    enum Column { ModelColumn, MatchColumn, UnitIdColumn, AddressColumn, StatusColumn };

    // Adds the row to the tree and its editors to the row's cells.
    DialogSelectControllerTreeItems(QTreeWidget* tree, const std::string& model, ControllerFacade& controller);

    // Shows the identifier; 0 leaves the editors as they are.
    void setIdentifier(std::uint32_t deviceId);
    // The id of the current entry; 0 when there is none.
    std::uint32_t deviceIdentifier() const;
    QString modelText() const;
    void updateStatus();

    QComboBox* matchBox() const { return m_match; }
    QComboBox* unitIdBox() const { return m_unitId; }
    QLineEdit* octetEdit(int index) const { return m_octets[static_cast<std::size_t>(index)]; }
    QLabel* statusLabel() const { return m_status; }
    bool hasAutomaticEntry() const { return m_hasAuto; }

public Q_SLOTS:
    void changedDeviceType(const QString& text);
    void changedDeviceIdentifier();
    void setNextIPAddressEditor(const QString& text);

private:
    QWidget* buildUnitIdStack(QTreeWidget* tree);
    QWidget* buildAddressStack(QTreeWidget* tree);

    ControllerFacade& m_controller;
    bool m_hasAuto;
    QLabel* m_model;
    QComboBox* m_match;
    QStackedWidget* m_unitIdStack = nullptr;
    QComboBox* m_unitId = nullptr;
    QStackedWidget* m_addressStack = nullptr;
    QLabel* m_status;
    std::array<QLineEdit*, 4> m_octets {};
};

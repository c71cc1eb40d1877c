#pragma once

#include "Model/DictionaryType.h"

#include <QWidget>

class QTreeWidget;

// The device-status pop-up of the control area: one row per project device
// with model, name, identifier or IP address and a status icon; a snapshot
// taken when it opens. GUI thread.
class CDeviceStatus : public QWidget
{
    Q_OBJECT

public:
    explicit CDeviceStatus(QWidget* parent);

    // Adds one row per entry; the table's content height.
    int addRows(const DictionaryTypeList& entries);
    QTreeWidget* table() const { return m_table; }

    // The title bar's summary of the device states: its text and icon path.
    static void titleBarSummary(QString& text, QString& iconPath);

private:
    QTreeWidget* m_table;
};

#pragma once

#include <QString>

class QDialogButtonBox;
class QWidget;

namespace Common {

// An OK and Cancel button box whose accepted and rejected signals go to the
// given slots of the dialog (SLOT(...) texts). Empty texts keep the standard
// button texts.
QDialogButtonBox* okCancelButtonBox(QWidget* dialog, const char* acceptedSlot, const char* rejectedSlot,
                                    const QString& okText = QString(), const QString& cancelText = QString());

} // namespace Common

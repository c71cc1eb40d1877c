#pragma once

#include <QDialogButtonBox>
#include <QString>

class QWidget;

namespace Common {

// An OK and Cancel button box of the dialog. Empty texts keep the standard
// button texts.
QDialogButtonBox* okCancelButtons(QWidget* dialog, const QString& okText = QString(),
                                  const QString& cancelText = QString());

// The same box, its accepted and rejected signals connected to the given
// member functions (or callables) of the dialog.
template <class Dialog, class Accepted, class Rejected>
QDialogButtonBox* okCancelButtonBox(Dialog* dialog, Accepted accepted, Rejected rejected,
                                    const QString& okText = QString(), const QString& cancelText = QString())
{
    QDialogButtonBox* box = okCancelButtons(dialog, okText, cancelText);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, accepted);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, rejected);
    return box;
}

} // namespace Common

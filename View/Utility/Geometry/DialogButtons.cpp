#include "View/Utility/Geometry/DialogButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace Common {

QDialogButtonBox* okCancelButtonBox(QWidget* dialog, const char* acceptedSlot, const char* rejectedSlot,
                                    const QString& okText, const QString& cancelText)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    if (!okText.isEmpty())
        box->button(QDialogButtonBox::Ok)->setText(okText);
    if (!cancelText.isEmpty())
        box->button(QDialogButtonBox::Cancel)->setText(cancelText);
    QObject::connect(box, SIGNAL(accepted()), dialog, acceptedSlot);
    QObject::connect(box, SIGNAL(rejected()), dialog, rejectedSlot);
    return box;
}

} // namespace Common

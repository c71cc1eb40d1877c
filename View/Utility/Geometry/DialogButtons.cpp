/*
 * Makes the OK and Cancel buttons of a dialog; the box becomes the dialog's Qt child, while
 * placing it in a layout stays with the caller.
 */
#include "View/Utility/Geometry/DialogButtons.h"

#include <QPushButton>

namespace Common {

QDialogButtonBox* okCancelButtons(QWidget* dialog, const QString& okText, const QString& cancelText)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    if (!okText.isEmpty())
        box->button(QDialogButtonBox::Ok)->setText(okText);
    if (!cancelText.isEmpty())
        box->button(QDialogButtonBox::Cancel)->setText(cancelText);
    return box;
}

} // namespace Common

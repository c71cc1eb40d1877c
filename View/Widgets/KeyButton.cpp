#include "View/Widgets/KeyButton.h"

#include "View/Utility/Styles/StyleSheets.h"

KeyButton::KeyButton(const QString& text, int style, QWidget* parent)
    : QPushButton(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Return belongs to the dialog, not to a default key.
    setAutoDefault(false);
    if (style == 0)
        setStyleSheet(styleSheetKeypadButtonBold());
    else if (style == 1)
        setStyleSheet(styleSheetKeypadButtonAccent());
    else if (style == 2)
        setStyleSheet(styleSheetKeypadButton());
}

#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QString>

#include <vector>

class QDialogButtonBox;
class QLabel;
class QSvgWidget;

// The shell's message box: an icon, a text and buttons chosen by code.
// Codes: 1 Yes, 2 No, 3 Save, 4 Don't Save, 5 Discard, 6 Cancel, 7 Replace,
// 8 Add; exec() answers the code of the button pressed, 0 when the box
// closed otherwise (Escape, the screen lock, the window system).
class CustomMessageBox : public CustomDialog
{
    Q_OBJECT

public:
    enum Code { NoButton = 0, Yes = 1, No = 2, Save = 3, DontSave = 4, Discard = 5, Cancel = 6, Replace = 7, Add = 8 };

    // Codes outside 1..8, and a code whose standard button is already in the
    // box, are skipped; an empty list gives one OK button that closes the box.
    CustomMessageBox(QWidget* parent, const std::vector<int>& codes, QLayout* extra = nullptr);

    int exec() override;
    double aspectRatio() const override { return 0; }

    int resultCode() const { return m_result; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    QLabel* textLabel() const { return m_text; }
    QSvgWidget* icon() const { return m_icon; }

    // Yes / No box with the caution icon, No focused; the code pressed.
    static int confirm(QWidget* parent, const QString& text, const QString& title = QString());
    static void error(QWidget* parent, const QString& text, const QString& title = QString());
    static void information(QWidget* parent, const QString& text, const QString& title = QString());
    static void warning(QWidget* parent, const QString& text, const QString& title = QString());
    // Save / Don't Save / Cancel with both ids translated, Cancel focused;
    // 3, 4 or 6 (closing the box otherwise counts as Cancel).
    static int askSaveChanges(QWidget* parent, const QString& titleId, const QString& textId);

public Q_SLOTS:
    void clickedYes();
    void clickedNo();
    void clickedSave();
    void clickedNoSave();
    void clickedDiscard();
    void clickedCancel();
    void clickedAdd();
    void clickedReplace();

private:
    void finish(int code);
    // Loads the icon, sets title and text, focuses the button of `focusCode`
    // (none for 0) and runs the box.
    int run(const QString& iconPath, const QString& title, const QString& text, int focusCode);
    static int showBox(QWidget* parent, const std::vector<int>& codes, const QString& iconPath, const QString& title,
                    const char* defaultTitleId, const QString& text, int focusCode);

    QDialogButtonBox* m_buttonBox;
    QSvgWidget* m_icon;
    QLabel* m_text;
    int m_result = NoButton;
};

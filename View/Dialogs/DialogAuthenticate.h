#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QString>

#include <string>

class QLineEdit;
class QRadioButton;

// The small modal dialog in which the operator chooses an access level,
// administrator or power user, and types a pass code of up to four
// characters. It only collects the two answers; whoever showed it compares
// them. Opened with a file path, its title names the file; while a
// controller is operated it closes itself, rejected, when the screen locks.
class DialogAuthenticate : public CustomDialog
{
    Q_OBJECT

public:
    static constexpr int kMaximumCodeLength = 4;
    // The widest the dialog grows for a long file name in its title.
    static constexpr int kMaximumWidth = 600;

    DialogAuthenticate(QWidget* parent, const QString& path);
    ~DialogAuthenticate() override;

    double aspectRatio() const override { return 0; }

    // 1 administrator, 2 power user, 0 neither.
    int authorityLevel() const;
    // The code exactly as typed (not trimmed; may be empty), handed over
    // once: the field is emptied and the dialog's copy overwritten.
    std::string takePassCode();

    QRadioButton* administratorButton() const { return m_administrator; }
    QRadioButton* powerUserButton() const { return m_powerUser; }
    QLineEdit* codeEdit() const { return m_code; }

private:
    QRadioButton* m_administrator;
    QRadioButton* m_powerUser;
    QLineEdit* m_code;
    QString m_path;
};

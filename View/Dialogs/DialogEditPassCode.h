#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QString>

class ControllerFacade;
class QLineEdit;

// The "Edit Pass Code" dialog: changes one of the three pass codes of the
// project (controllerId -1) or of one controller. It only checks and keeps
// the new code; applyCode() writes it, when the dialog that created it is
// confirmed. A new code is empty (clears the code) or four digits 0-9.
class DialogEditPassCode : public CustomDialog
{
    Q_OBJECT

public:
    enum Kind { Administrator = 0, PowerUser = 1, Unlock = 2 };

    DialogEditPassCode(QWidget* parent, int kind, int controllerId, ControllerFacade& controller);

    double aspectRatio() const override { return 0; }

    // Empties the three edits before the dialog is shown again.
    void clearEdits();
    // Writes the accepted code; nothing when no code was accepted.
    void applyCode();

    bool isAccepted() const { return m_accepted; }
    QLineEdit* currentCodeEdit() const { return m_currentEdit; }
    QLineEdit* newCodeEdit() const { return m_newEdit; }
    QLineEdit* repeatCodeEdit() const { return m_repeatEdit; }

    // The catalogue id of the message a new code and its repetition give, or
    // an empty text when they are acceptable.
    static QString newCodeProblem(const QString& newCode, const QString& repeatedCode);

public Q_SLOTS:
    void clickedOk();
    void changedStateShowPassCode(int state);

private:
    std::string storedCode() const;

    int m_kind;
    int m_controllerId;
    ControllerFacade& m_controller;
    QLineEdit* m_currentEdit;
    QLineEdit* m_newEdit;
    QLineEdit* m_repeatEdit;
    bool m_accepted = false;
    QString m_newCode;
};

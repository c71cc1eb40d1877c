#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QSize>

class QTextEdit;

// The "Legal" dialog: the embedded legal notice in a read-only, unwrapped
// text box.
class DialogLegal : public CustomDialog
{
    Q_OBJECT

public:
    explicit DialogLegal(QWidget* parent);

    double aspectRatio() const override;
    QTextEdit* textEdit() const { return m_text; }

private:
    QSize m_baseSize;
    QTextEdit* m_text;
};

#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QSize>

class QTextEdit;

// The "Legal" dialog: the embedded legal notice in a read-only text box
// whose lines wrap at its width, so nobody scrolls sideways to read it. The
// notice is shown as written, spaces and line breaks kept, and the dialog
// opens wide enough to show each of its lines whole where the screen has
// the room, so a licence reads as it was laid out; in a narrower dialog a
// line that wraps goes on under its own first letter, so an indented
// paragraph stays indented.
class DialogLegal : public CustomDialog
{
    Q_OBJECT

public:
    explicit DialogLegal(QWidget* parent);

    double aspectRatio() const override;
    QTextEdit* textEdit() const { return m_text; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Gives every line that begins with spaces a hanging indent of their
    // width in the box's font (call once the box has its font).
    void indentWrappedLines();
    // The width of the box's text area that shows the notice's widest line
    // whole.
    int textWidthForWholeLines() const;

    QSize m_baseSize;
    QTextEdit* m_text;
};

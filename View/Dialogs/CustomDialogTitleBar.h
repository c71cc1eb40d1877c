#pragma once

#include <QString>
#include <QWidget>

class ClickableLabel;
class CustomToolBar;
class QAction;
class QLabel;

// The dark title bar of the shell's dialogs: an optional "Back" label, the
// title (elided so that it never runs under the close button) and a close
// button. Pressing and dragging on it report the pointer's global position
// so that the dialog can follow.
class CustomDialogTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit CustomDialogTitleBar(bool withBackLabel, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    // The label as shown, possibly elided.
    QLabel* titleLabel() const { return m_titleLabel; }
    // Null without a back label; dialogs connect its clicked() themselves.
    ClickableLabel* backLabel() const { return m_backLabel; }
    QAction* closeAction() const { return m_closeAction; }
    // The dialog width at which the whole title shows beside the close
    // button, not elided.
    int widthForWholeTitle() const;

Q_SIGNALS:
    void clickedClose();
    void startToMoveDialog(int x, int y);
    void moveDialog(int x, int y);

public Q_SLOTS:
    void clickedClose_();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the title elided to the room the bar leaves it beside the
    // close button (and the "Back" label).
    void showTitle();

    ClickableLabel* m_backLabel = nullptr;
    QLabel* m_titleLabel;
    CustomToolBar* m_toolBar;
    QAction* m_closeAction;
    QString m_title;
};

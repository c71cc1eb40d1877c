#pragma once

#include "View/Utility/Link/IScreenLockListener.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

class CustomDialogTitleBar;
class QLayout;

// The base of every dialog of the shell: a frameless dialog with its own dark
// title bar, a thin frame, optional dragging by the title bar and optional
// resizing by a ring of resize handles. A dialog built while a controller is
// operated (modes 3 and 4) listens for the screen lock and closes itself
// when the screen locks.
//
// Escape closes a dialog when it is released after being pressed in that
// dialog. So the key's press and release both reach the dialog that takes
// them: a sender that routes each key event to the window that has the
// focus then (an on-screen keyboard, a remote tool) never has its release
// go astray, which would leave the key held down in the window system and
// its auto-repeat closing every later pop-up at once. An auto-repeated
// Escape (a key held down since before the dialog showed) closes nothing.
// What a press has noted ends on every way the dialog hides.
class CustomDialog : public QDialog, public IScreenLockListener
{
    Q_OBJECT

public:
    CustomDialog(QWidget* parent, bool movable, bool resizable, bool applyStyleSheets = true);
    ~CustomDialog() override;

    // Builds the frame and the title bar around the derived dialog's content
    // (call once, at the end of the derived constructor).
    void setContentLayout(QLayout* content);
    // Title label text and tool tip, and the window title.
    void setTitle(const QString& title);

    CustomDialogTitleBar* titleBar() const { return m_titleBar; }
    bool isListeningForScreenLock() const { return m_registered; }

    // Grows the dialog to meet aspectRatio() (nothing when it is 0 or less).
    virtual void adjustSizeToAspectRatio();
    // Width divided by height; 0 for a free shape.
    virtual double aspectRatio() const = 0;
    // When true, the close button and the screen lock emit
    // clickedTitleBarClose() instead of rejecting the dialog.
    virtual bool closeWithTitleBarOnLock() const { return false; }
    // The title bar gets a "Back" label.
    virtual bool hasBackButton() const { return false; }

    void lockScreen() override;

Q_SIGNALS:
    void clickedTitleBarClose();

public Q_SLOTS:
    void clickedClose();
    void startToMoveDialog(int x, int y);
    void moveDialog(int x, int y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Closes the dialog for an Escape released in it; rejects it unless a
    // dialog closes its own way.
    virtual void closeOnEscape();
    // Keeps a shown dialog over its parent (see showEvent); a dialog whose
    // size changes while it shows calls it again.
    void keepInsideParent();
    // Centres a shown dialog over the area it is kept in (its parent, or the
    // screen when it has none), then keeps it inside; a dialog the operator
    // dragged since it showed stays where it was put. A dialog that opens
    // centred calls it again whenever its size changes while it shows.
    void placeCentred();
    // True: the dialog opens centred every time (placeCentred), whatever
    // size it had before and wherever it was dragged to; false: the window
    // system places it and it is only kept inside its parent.
    virtual bool opensCentred() const { return false; }

private:
    void createTitleBar();
    void buildPlainLayout(QLayout* content);
    void buildFramedLayout(QLayout* content);
    // The area a shown dialog is kept in (global coordinates), empty when
    // it has no shown parent.
    QRect parentArea() const;

    CustomDialogTitleBar* m_titleBar = nullptr;
    QPoint m_dragOffset;
    bool m_movable;
    bool m_resizable;
    bool m_registered = false;
    bool m_dragged = false; // moved by the operator since it showed
    bool m_escapePressed = false; // a fresh Escape press waits for its release here
};

#pragma once

#include "View/Utility/Images/ScaledPixmapRef.h"

#include <QString>
#include <QWidget>

class QGraphicsScene;
class QLineEdit;

// The overlay of a locked page: the project's lock colour and picture over
// the whole view, taking every touch. With an unlock code set, a touch shows
// a keypad; the code goes to the controller as soon as it has the stored
// code's length. Without a code a touch unlocks at once. GUI thread.
class CScreenLockArea : public QWidget
{
    Q_OBJECT

public:
    CScreenLockArea(QWidget* parent, QGraphicsScene* page);
    ~CScreenLockArea() override;

    void showLock();

    QWidget* keypad() const { return m_panel; }
    QLineEdit* codeField() const { return m_field; }

public Q_SLOTS:
    void insert0() { insertDigit(0); }
    void insert1() { insertDigit(1); }
    void insert2() { insertDigit(2); }
    void insert3() { insertDigit(3); }
    void insert4() { insertDigit(4); }
    void insert5() { insertDigit(5); }
    void insert6() { insertDigit(6); }
    void insert7() { insertDigit(7); }
    void insert8() { insertDigit(8); }
    void insert9() { insertDigit(9); }
    void backspacePassword();
    void unlock(const QString& password);
    void keepLockScreen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void insertDigit(int digit);
    void buildKeypad();
    void createPasswordEdit();
    QWidget* createKeyButton(const QString& text, void (CScreenLockArea::*slot)());
    QWidget* createCommandButton(const QString& text, void (CScreenLockArea::*slot)());
    QWidget* createTitleLabel();
    // The length of the project's unlock code; 0 when it has none.
    static int storedCodeLength();
    void drawLockImage(QPainter& painter);

    QWidget* m_panel = nullptr;
    QLineEdit* m_field = nullptr;
    QGraphicsScene* m_page;
    int m_codeLength = 0;
    // The lock picture at the size it is drawn (the pixmap budget may take it
    // back; it is decoded again at the next paint).
    ScaledPixmapRef m_lockPicture;
    // The lock picture landed after the lock screen was drawn without it.
    PictureWaiter m_lockPictureWaiter {[this] { update(); }};
};

/*
 * Builds the dialer page once in the constructor, then lets one delegate at a time drive it. The
 * display's text is the only store of the number: the keypad appends to it, the clear key shortens
 * it and the call key reads it. Title, online state and call state are not kept here but asked of
 * the delegate when needed, so showModal() stores the delegate before it refreshes and opens the
 * pop-up. Until a delegate is set, the keys only edit the text.
 */
#include "View/Widgets/DialogDialer.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/IDialerDelegate.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const keyFontFamily = "Noto Sans CJK JP Regular";

// Falls back to an empty icon when the cache returns null, so the key then shows without a
// picture.
QIcon resourceIcon(const char* path)
{
    const QIcon* icon = ResourceImagesCache::instance().icon(QString::fromLatin1(path));
    return icon ? *icon : QIcon();
}

} // namespace

DialogDialer::DialogDialer(QWidget* parent)
    : ListPopupDialog(parent, false), m_display(new QLineEdit), m_clearKey(new QPushButton), m_callKey(new QPushButton)
{
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addSpacing(10);

    auto* bar = new QWidget;
    bar->setStyleSheet(QStringLiteral("background-color:rgba(120,120,120,255);"));
    auto* barLayout = new QHBoxLayout(bar);
    // Read-only stops typing by the user, while setText() and clear() from the key handlers still
    // work.
    m_display->setReadOnly(true);
    m_display->setFixedHeight(50);
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setFont(QFont(QString::fromLatin1(keyFontFamily), 30, QFont::Bold, false));
    m_display->setStyleSheet(QStringLiteral("color:white; font:30px; border-style:none; "));
    barLayout->addWidget(m_display);
    m_clearKey->setIcon(resourceIcon(":/images/widgets/icon_backspace.svg"));
    m_clearKey->setIconSize(QSize(Common::scaledSize(30), Common::scaledSize(30)));
    m_clearKey->setFixedHeight(100);
    m_clearKey->setStyleSheet(QStringLiteral("color:white; border-style:none;"));
    connect(m_clearKey, &QPushButton::clicked, this, &DialogDialer::clickedClearButton);
    barLayout->addWidget(m_clearKey);
    pageLayout->addWidget(bar);
    pageLayout->addSpacing(30);

    auto* keypad = new QGridLayout;
    keypad->setContentsMargins(10, 10, 10, 10);
    keypad->setSpacing(5);
    // The order fixes both the place on the grid and the index numberKey() takes: index 9 is "*",
    // 10 is "0" and 11 is "#".
    static const char* const keyTexts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
    for (int i = 0; i < 12; ++i) {
        auto* key = new QPushButton(QString::fromLatin1(keyTexts[i]));
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        key->setFont(QFont(QString::fromLatin1(keyFontFamily), 25, QFont::Bold, false));
        key->setStyleSheet(
            QStringLiteral("color:white; font:50px; border-style:none; background-color:rgba(255,255,255,0);"));
        // The captured key tells the shared handler which button was clicked.
        connect(key, &QPushButton::clicked, this, [this, key] { clickedNumberButton(key); });
        // Three keys to a row: "0" has i = 10, so it lands in row 3, column 1.
        keypad->addWidget(key, i / 3, i % 3);
        m_numberKeys[static_cast<std::size_t>(i)] = key;
    }
    m_callKey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_callKey->setIcon(resourceIcon(":/images/widgets/icon_call.svg"));
    m_callKey->setIconSize(QSize(Common::scaledSize(40), Common::scaledSize(40)));
    m_callKey->setStyleSheet(QStringLiteral("border-style:none; background-color:rgba(255,255,255,0);"));
    connect(m_callKey, &QPushButton::clicked, this, &DialogDialer::clickedCallButton);
    // The keypad ends at row 3, so column 1 puts the call key below the "0".
    keypad->addWidget(m_callKey, 6, 1);
    pageLayout->addLayout(keypad);
    page->setStyleSheet(QStringLiteral("background-color : rgba(70,70,70,255);"));

    installPage(page);
    connect(this, &CustomDialog::clickedTitleBarClose, this, &DialogDialer::closeDialog);
}

void DialogDialer::showModal(IDialerDelegate* delegate)
{
    m_delegate = delegate;
    updateView();
    exec();
}

void DialogDialer::updateView()
{
    if (!m_delegate)
        return;
    setTitle(QString::fromStdString(m_delegate->dialerTitle()));
    showOnlinePage(m_delegate->isOnline());
    if (!m_delegate->isInCall())
        m_display->clear();
}

// Appends the key's own label, then sends that label alone as a tone. With "12" shown during a
// call, touching "3" shows "123" and sends "3".
void DialogDialer::clickedNumberButton(QPushButton* key)
{
    m_display->setText(m_display->text() + key->text());
    if (m_delegate && m_delegate->isInCall())
        m_delegate->sendDtmf(key->text().toStdString());
}

void DialogDialer::clickedClearButton()
{
    QString text = m_display->text();
    // Drops the last character, so "123" becomes "12"; an empty text stays empty.
    text.chop(1);
    m_display->setText(text);
}

void DialogDialer::clickedCallButton()
{
    if (!m_delegate || m_delegate->isInCall())
        return;
    // The number is copied out first because clearing the display would lose it. An empty display
    // also gets this far: dial() is asked with an empty text and the pop-up closes.
    const std::string number = m_display->text().toStdString();
    m_display->clear();
    m_delegate->dial(number);
    accept();
}

void DialogDialer::closeDialog()
{
    m_display->clear();
    reject();
}

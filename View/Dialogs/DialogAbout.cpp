/*
 * Shows a splash picture as a dialog, with the version and notice labels in a layout laid over the
 * picture. The constructor compares the translated application name with one catalogue entry to
 * choose picture and text colour, then fixes the window to the splash size. The dialog filters its
 * own events to close on a mouse press, while the close button works through its own signal.
 */
#include "View/Dialogs/DialogAbout.h"

#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Images/ResourcePictures.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Fewer than three parts are kept as they are: "7.2" stays "7.2", since mid() stops at the end of
// the list.
QString DialogAbout::shortVersion(const QString& version)
{
    return version.split(QLatin1Char('.')).mid(0, 3).join(QLatin1Char('.'));
}

DialogAbout::DialogAbout(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen)
    , m_version(Common::plainLabel(QString(), this))
    , m_notice(Common::plainLabel(QString(), this))
    , m_picture(Common::plainLabel(QString(), this))
{
    const QString name = Common::tr(QCoreApplication::applicationName());
    // Both sides are translated texts, so the two roles are told apart only as long as the
    // catalogue gives them different names.
    const bool editor = name == Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV"));
    m_version->setText(Common::tr(QStringLiteral("ID_RESSTR_DIALOGABOUT_VERSIONFORMAT"))
                           .arg(name, shortVersion(Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_VERSION")))));
    m_version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_notice->setText(Common::tr(QStringLiteral("ID_RESSTR_DIALOGABOUT_COPYRIGHT")));
    m_notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QColor textColour = editor ? QColor(Qt::white) : QColor(1, 62, 45);
    for (QLabel* label : {m_version, m_notice}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, textColour);
        label->setPalette(palette);
    }

    const QSize size = Common::splashImageSize();
    m_picture->setPixmap(Common::resourcePixmap(
        editor ? QStringLiteral(":/images/splash_dodazevuv.png") : QStringLiteral(":/images/splash_dodazevuv_kiosk.png")));
    m_picture->setScaledContents(true);
    auto* over = new QHBoxLayout(m_picture);
    // The top margin takes nine tenths of the height and pushes the labels into the lowest tenth:
    // a picture 400 high leaves them 40.
    over->setContentsMargins(Common::scaledSize(10), static_cast<int>(size.height() * 0.9), Common::scaledSize(10), 0);
    over->addWidget(m_version);
    over->addStretch();
    over->addWidget(m_notice);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    // Runs before addCloseButton(), so the close button, which sets its own font, is not yet among
    // the children.
    Common::applyApplicationFontToChildren(this);
    setFixedSize(size);
    // The dialog watches itself: a press that a child widget ignores travels up to it and reaches
    // eventFilter(). The close button takes its own presses and closes on clicked() instead.
    installEventFilter(this);
    addCloseButton(size);
    // The window system shows the application's name for this frameless
    // window, not the catalogue id it is known by.
    setWindowTitle(name);
}

void DialogAbout::addCloseButton(const QSize& size)
{
    // Any click closes the dialog; the button says so where a user looks
    // for it.
    m_close = new QPushButton(QStringLiteral("\u00D7"), m_picture);
    m_close->setToolTip(Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_TOOLTIPCLOSE")));
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    Common::setApplicationFont(m_close, 16);
    m_close->setStyleSheet(QStringLiteral("QPushButton { color: #e8f5ef; border: none; background: transparent; }"));
    const int side = Common::scaledSize(32);
    m_close->setFixedSize(side, side);
    // The button is in no layout, so it is placed by hand: with a width of 600, a side of 32 and a
    // gap of 6 its left edge is at 562.
    m_close->move(size.width() - side - Common::scaledSize(6), Common::scaledSize(6));
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

bool DialogAbout::eventFilter(QObject* object, QEvent* event)
{
    if (object == this && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(object, event);
}

/*
 * Draws the lock overlay and collects the unlock code. showLock builds the keypad on its first
 * call and leaves it hidden; a left press then reads the length of the stored code and either
 * unlocks at once or opens the keypad. Each change of the field, from a key button or a keyboard,
 * reaches unlock through textChanged, and unlock passes the code to the facade once it is long
 * enough. The code is not compared here, and hiding the overlay after an unlock is left to
 * ControllerArea.
 */
#include "View/Page/CScreenLockArea.h"

#include "Controller/ControllerFacade.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Styles/StyleSheets.h"

#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
}

void setBaseColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // A widget paints from the colour group of its current state, so setting only one group would
    // change the fill when the window loses focus or the widget is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    widget->setPalette(palette);
}

} // namespace

CScreenLockArea::CScreenLockArea(QWidget* parent, QGraphicsScene* page) : QWidget(parent), m_page(page)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // The overlay's own fill is transparent because paintEvent lays down the lock colour, which
    // may itself be translucent.
    setBaseColour(this, Qt::transparent);
}

CScreenLockArea::~CScreenLockArea() = default;

int CScreenLockArea::storedCodeLength()
{
    // Only the length leaves this function. It counts bytes, which for digits equals the
    // characters in the field: "1234" gives 4.
    std::string code = Shell::facade().getScreenUnlockCode();
    const int length = static_cast<int>(code.size());
    wipe(code);
    return length;
}

void CScreenLockArea::showLock()
{
    // The keypad is built once and reused by later locks. Until then m_panel and m_field are both
    // null, which is why other methods test them.
    if (!m_panel) {
        buildKeypad();
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_panel);
    }
    // An explicitly hidden child stays hidden when its parent is shown, so each lock starts
    // without the keypad, even if it was open before.
    m_panel->hide();
    show();
}

void CScreenLockArea::buildKeypad()
{
    m_panel = new QWidget(this);
    m_panel->setAutoFillBackground(true);
    m_panel->setBackgroundRole(QPalette::Base);
    setBaseColour(m_panel, QColor(180, 180, 180, 230));
    m_panel->setFixedSize(Common::scaledSize(300), Common::scaledSize(454));
    // Creates m_field, which the layout and the connection below need.
    createPasswordEdit();

    struct Key
    {
        const char* text;
        void (CScreenLockArea::*slot)();
    };
    static const Key digits[] = {
        {"1", &CScreenLockArea::insert1}, {"2", &CScreenLockArea::insert2}, {"3", &CScreenLockArea::insert3},
        {"4", &CScreenLockArea::insert4}, {"5", &CScreenLockArea::insert5}, {"6", &CScreenLockArea::insert6},
        {"7", &CScreenLockArea::insert7}, {"8", &CScreenLockArea::insert8}, {"9", &CScreenLockArea::insert9}};
    auto* keys = new QGridLayout;
    keys->setContentsMargins(Common::scaledSize(44), Common::scaledSize(20), Common::scaledSize(44),
                             Common::scaledSize(38));
    keys->setSpacing(Common::scaledSize(24));
    // Fills three rows of three: i = 5 is the key "6" and goes to row 1, column 2. The fourth row
    // is left for BACK, 0 and DEL.
    for (int i = 0; i < 9; ++i)
        keys->addWidget(createKeyButton(QString::fromLatin1(digits[i].text), digits[i].slot), i / 3, i % 3);
    keys->addWidget(createKeyButton(QStringLiteral("0"), &CScreenLockArea::insert0), 3, 1);
    keys->addWidget(createCommandButton(QStringLiteral("BACK"), &CScreenLockArea::keepLockScreen), 3, 0);
    keys->addWidget(createCommandButton(QStringLiteral("DEL"), &CScreenLockArea::backspacePassword), 3, 2);

    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(Common::scaledSize(24));
    layout->addWidget(createTitleLabel());
    layout->addWidget(m_field);
    layout->addLayout(keys);
    connect(m_field, &QLineEdit::textChanged, this, &CScreenLockArea::unlock);
}

void CScreenLockArea::createPasswordEdit()
{
    m_field = new QLineEdit(m_panel);
    m_field->setFixedHeight(Common::scaledSize(42));
    QFont font;
    font.setPointSize(28);
    m_field->setFont(font);
    m_field->setFrame(false);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setCursorMoveStyle(Qt::LogicalMoveStyle);
    m_field->setStyleSheet(styleSheetDarkLineEdit());
    m_field->setText(QString());
}

QWidget* CScreenLockArea::createKeyButton(const QString& text, void (CScreenLockArea::*slot)())
{
    auto* key = new QPushButton(text, m_panel);
    const int diameter = Common::scaledSize(56);
    key->setMinimumSize(diameter, diameter);
    key->setMaximumSize(diameter, diameter);
    Common::setApplicationFont(key, 20);
    key->setStyleSheet(styleSheetRoundButton(56));
    // Takes focus by the Tab key but not by a click, so the code field keeps the keyboard focus
    // while keys are pressed.
    key->setFocusPolicy(Qt::TabFocus);
    connect(key, &QPushButton::clicked, this, slot);
    return key;
}

QWidget* CScreenLockArea::createCommandButton(const QString& text, void (CScreenLockArea::*slot)())
{
    QWidget* key = createKeyButton(text, slot);
    Common::setApplicationFont(key, 12);
    // Appended after the round style, since in a style sheet the later of two equally specific
    // rules wins.
    key->setStyleSheet(key->styleSheet() + styleSheetDarkPushButton());
    return key;
}

QWidget* CScreenLockArea::createTitleLabel()
{
    QLabel* title = Common::plainLabel(Common::tr(QStringLiteral("ID_RESSTR_SCREENLOCKAREA_TITLE")), m_panel);
    title->setAlignment(Qt::AlignCenter);
    Common::setApplicationFont(title, 16);
    title->setStyleSheet(styleSheetTransparentLabel());
    return title;
}

void CScreenLockArea::insertDigit(int digit)
{
    // insert() respects the field's maximum length, so a digit beyond the stored code's length has
    // no effect.
    if (m_field)
        m_field->insert(QString::number(digit));
}

void CScreenLockArea::backspacePassword()
{
    if (m_field)
        m_field->backspace();
}

void CScreenLockArea::keepLockScreen()
{
    // One test covers both pointers, because buildKeypad creates the field together with the
    // panel.
    if (!m_panel)
        return;
    m_panel->hide();
    m_field->clear();
}

// With a stored length of 4, "123" returns early and "1234" is sent without a confirming key.
// m_codeLength stays 0 until a press has measured the code, and nothing is sent before that.
void CScreenLockArea::unlock(const QString& password)
{
    // A code of any length can be typed: it is sent once it is as long as
    // the project's code, so no project locks its operator out.
    if (m_codeLength < 1 || password.size() < m_codeLength)
        return;
    std::string code = Common::toStdString(password);
    m_panel->hide();
    // Clearing emits textChanged and enters this slot again with an empty text, which the length
    // test turns away. It is done before the facade call, so the next attempt starts from an empty
    // field whatever the answer is.
    m_field->clear();
    Shell::facade().unlockScreen(code);
    wipe(code);
}

void CScreenLockArea::mousePressEvent(QMouseEvent* event)
{
    // buttons() is the set of all buttons held, so a left press with another button down is
    // ignored too. The event stays accepted in any case and does not pass on to the view
    // underneath.
    if (event->buttons() != Qt::LeftButton)
        return;
    m_codeLength = storedCodeLength();
    if (m_codeLength > 0) {
        // With the keypad already open, a press beside its keys leaves the digits typed so far
        // alone.
        if (m_panel && m_panel->isHidden()) {
            m_field->setMaxLength(m_codeLength);
            m_field->clear();
            m_panel->show();
            m_field->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    Shell::facade().unlockScreen(std::string());
}

void CScreenLockArea::paintEvent(QPaintEvent*)
{
    // What the frame draws stays kept while it is painted.
    const PixmapBudget::Frame frame(PixmapBudget::current(), true);
    QPainter painter(this);
    painter.save();
    // Opaque black unless the facade fills in other values.
    int red = 0, green = 0, blue = 0, alpha = 255;
    Shell::facade().getScreenLockColor(red, green, blue, alpha);
    painter.fillRect(rect(), QColor(red, green, blue, alpha));
    drawLockImage(painter);
    painter.restore();
}

void CScreenLockArea::drawLockImage(QPainter& painter)
{
    ControllerFacade& facade = Shell::facade();
    const int imageId = facade.getScreenLockImageId();
    // Its own size comes from the decoder: drawn once it is known.
    QZCFileImagesCacheWithScale::Declared known = QZCFileImagesCacheWithScale::instance().declaredSize(imageId);
    if (!known.pending.isNull()) {
        // Kept in a member so that the request outlives this paint; the waiter calls update() when
        // it lands, and until then only the lock colour is seen.
        m_lockPicture = std::move(known.pending);
        m_lockPicture.whenLanded(m_lockPictureWaiter);
        return;
    }
    const QSize declared = known.size;
    const QRectF scene = m_page ? m_page->sceneRect() : QRectF();
    // Also keeps the divisions below from a zero scene width or height.
    if (declared.isEmpty() || scene.width() <= 0 || scene.height() <= 0)
        return;
    // Fits the page's shape into the overlay, by height first and by width if that is too wide.
    // For a 1024x768 page in an 800x768 overlay, w is 1024 and x is -112, so w becomes 800, h 600
    // and y 84.
    double w = height() * scene.width() / scene.height();
    double h = height();
    double x = (width() - w) * 0.5;
    double y = 0;
    if (x < 0) {
        w = width();
        h = width() * scene.height() / scene.width();
        x = 0;
        y = (height() - h) * 0.5;
    }
    // Decoded at the size it is drawn: its own without an expansion mode,
    // and then only the part the lock screen shows.
    const std::string mode = facade.getScreenLockImageText();
    const bool ownSize = mode == "ID_RESSTR_LISTS_EXPANSIONMODE_NONE";
    const QSize shown = ownSize ? declared : QSize(static_cast<int>(w), static_cast<int>(h));
    const Qt::AspectRatioMode aspect = ownSize ? Qt::IgnoreAspectRatio : Common::aspectRatioModeFromExpansionMode(mode);
    const QSize made = declared.scaled(shown.expandedTo(QSize(1, 1)), aspect);
    const QPoint corner(static_cast<int>((w - made.width()) * 0.5 + x), static_cast<int>((h - made.height()) * 0.5 + y));
    // The visible part in the picture's own coordinates. A 1000x600 picture in an 800x600 overlay
    // with corner (-100, 0) gives the part (100, 0, 800x600), and corner plus its top left puts it
    // at (0, 0).
    QRect part = (rect() & QRect(corner, made)).translated(-corner);
    if (part.isEmpty())
        return;
    // A picture that is wholly visible is requested with a null rectangle, that is, without a
    // crop.
    if (part.size() == made)
        part = QRect();
    m_lockPicture = QZCFileImagesCacheWithScale::instance().scaledPixmap(
        "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", imageId, aspect, shown.width(), shown.height(), part);
    // Registered before the test below, so a picture that is not there yet brings a repaint later.
    m_lockPicture.whenLanded(m_lockPictureWaiter);
    if (!m_lockPicture || m_lockPicture->pixmap().isNull())
        return;
    painter.drawPixmap(corner + part.topLeft(), m_lockPicture->pixmap());
}

/*
 * Builds the black bar at the top of a page and turns its buttons into facade calls or signals.
 * The kind given to the constructor decides the contents: both kinds have the logo and the window
 * buttons, while a ControlArea bar adds the file name, page list, device status, setup and full
 * screen. Each tool bar is recorded as it is made, and isDragArea uses that record to tell buttons
 * from the empty area that drags the window. The full title is kept apart from the label's text,
 * which may be shortened to fit.
 */
#include "View/Shell/TitleBar.h"

#include "Controller/ControllerFacade.h"
#include "Controller/ControllerMode.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Shell/AppIcon.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Styles/StyleSheets.h"
#include "View/Utility/Text/TextBuilders.h"
#include "View/Utility/Controls/CustomToolBar.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

QIcon resourceIcon(const QString& path)
{
    // A path the cache has no icon for gives an empty icon, so the button is made all the same.
    const QIcon* icon = ResourceImagesCache::instance().icon(path);
    return icon ? *icon : QIcon();
}

void setWindowBrush(QWidget* widget, const QColor& colour)
{
    QPalette palette;
    // All three groups are set, so that the colour stays when the window loses focus or is
    // disabled. Without the automatic fill below, a plain child widget would not paint it.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QHBoxLayout* tightRow()
{
    // The row has no parent yet; the caller must put it into a layout or set it on a widget, which
    // then owns it.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

} // namespace

TitleBar::TitleBar(int kind) : m_kind(kind)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWindowBrush(this, Qt::black);
    m_maximizeIcon = resourceIcon(QStringLiteral(":/images/top_bar_icon/Max.svg"));
    m_restoreIcon = resourceIcon(QStringLiteral(":/images/top_bar_icon/Reduction.svg"));

    QHBoxLayout* bar = tightRow();
    bar->addLayout(buildLogoGroup());
    // On a start-page bar the parts built in this branch do not exist. Methods used for both
    // kinds, such as setTitle, setDeviceStatus and setLocked, therefore test the pointers first.
    if (m_kind == ControlArea) {
        bar->addWidget(buildFileGroup());
        bar->addStretch();
        m_pageListBar = toolBarWith(makeAction(m_pageList, QStringLiteral(":/images/top_bar_icon/kiosk/List.svg"),
                                               "ID_RESSTR_TITLEBAR_TOOLTIPPAGELIST", &TitleBar::clickedPageList));
        m_pageMenu.setStyleSheet(m_pageMenu.styleSheet() + styleSheetMenu(false));
        bar->addWidget(m_pageListBar);
        bar->addLayout(buildDeviceStatusGroup());
    } else {
        bar->addStretch();
    }
    bar->addSpacing(Common::scaledSize(5));
    bar->addLayout(buildWindowButtons());
    setLayout(bar);
}

TitleBar::~TitleBar()
{
    // makeAction gives the actions no parent, so they are deleted here. Those a start-page bar
    // never made are null, which delete accepts.
    for (QAction* action : {m_minimize, m_maximize, m_close, m_setup, m_fullScreen, m_deviceStatus, m_pageList,
                            m_closeFile})
        delete action;
}

QAction* TitleBar::makeAction(QAction*& slot, const QString& iconPath, const char* toolTipId,
                              void (TitleBar::*method)())
{
    // The slot is a reference to one of the member pointers, so one call creates the action,
    // stores it for later use and returns it for a tool bar.
    slot = new QAction(resourceIcon(iconPath), QString());
    slot->setToolTip(Common::tr(QString::fromLatin1(toolTipId)));
    connect(slot, &QAction::triggered, this, method);
    return slot;
}

CustomToolBar* TitleBar::toolBarWith(QAction* action)
{
    auto* toolBar = new CustomToolBar(this);
    toolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A null action gives an empty tool bar, which buildWindowButtons then fills with several.
    if (action)
        toolBar->addAction(action);
    // A press on a tool bar must reach its buttons and not move the window, so each one is left
    // out of the drag area.
    m_nonDrag.push_back(toolBar);
    return toolBar;
}

QLayout* TitleBar::buildLogoGroup()
{
    m_logo = new AppIcon(this);
    m_logo->setFixedWidth(Common::scaledSize(35));
    m_logo->load(QStringLiteral(":/images/top_bar_icon/QZT_Logo.svg"));
    auto* logoText = new QSvgWidget(QStringLiteral(":/images/top_bar_icon/kiosk/QZT_LogoTextKiosk.svg"), this);
    logoText->setFixedWidth(Common::scaledSize(170));
    QHBoxLayout* row = tightRow();
    row->addSpacing(Common::scaledSize(4));
    row->addWidget(m_logo);
    row->addWidget(logoText);
    row->addSpacing(Common::scaledSize(20));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(Common::scaledSize(4));
    column->addLayout(row);
    column->addSpacing(Common::scaledSize(4));
    // The logo takes clicks itself and is left out of the drag area; the logo text beside it is
    // not, so the window can be dragged by it.
    m_nonDrag.insert(m_nonDrag.begin(), m_logo);
    return column;
}

QWidget* TitleBar::buildFileGroup()
{
    CustomToolBar* closeBar = toolBarWith(makeAction(m_closeFile, QStringLiteral(":/images/top_bar_icon/FileClose.svg"),
                                                     "ID_RESSTR_TITLEBAR_TOOLTIPCLOSEFILE", &TitleBar::clickedCloseFile));
    m_fileName = new QLabel(Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_DEFAULTPROJECTFILENAME")));
    // Plain text shows a name such as "<b>A</b>" as typed instead of reading it as markup.
    m_fileName->setTextFormat(Qt::PlainText);
    m_fileName->setStyleSheet(styleSheetLightLabel());
    Common::setApplicationFont(m_fileName, 9);
    m_fileName->setMinimumWidth(Common::scaleByFontMetrics(1));
    m_fileName->setMaximumWidth(Common::scaleByFontMetrics(32));
    m_fileName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* container = new QWidget(this);
    setWindowBrush(container, QColor(51, 51, 51));
    QHBoxLayout* row = tightRow();
    row->setAlignment(Qt::AlignLeft);
    row->addWidget(closeBar);
    row->addSpacing(Common::scaledSize(3));
    row->addWidget(m_fileName);
    container->setLayout(row);
    container->setMaximumWidth(Common::scaleByFontMetrics(35));
    // The taller of the two parts sets the height: with a text height of 17, a scaled margin of 6
    // and a tool bar 28 high, max(23, 28) gives 28. The label's font has to be set before it is
    // measured here.
    container->setFixedHeight(
        std::max(m_fileName->fontMetrics().height() + Common::scaledSize(6), closeBar->sizeHint().height()));
    return container;
}

QLayout* TitleBar::buildDeviceStatusGroup()
{
    m_deviceStatusBar =
        toolBarWith(makeAction(m_deviceStatus, QStringLiteral(":/images/top_bar_icon/kiosk/PulldownArrow.svg"),
                               "ID_RESSTR_TITLEBAR_TOOLTIPDEVICEINFO", &TitleBar::clickedDeviceStatus_));
    m_statusIcon = new QSvgWidget(this);
    m_statusIcon->setFixedWidth(Common::scaledSize(30));
    m_statusText = new QLabel(this);
    m_statusText->setTextFormat(Qt::PlainText);
    m_statusText->setStyleSheet(styleSheetLightLabel());
    Common::setApplicationFont(m_statusText, 9);
    QHBoxLayout* row = tightRow();
    row->addWidget(m_deviceStatusBar);
    row->addWidget(m_statusIcon);
    row->addSpacing(Common::scaledSize(10));
    row->addWidget(m_statusText);
    // Called only once the label and the icon exist, as setDeviceStatus returns early without the
    // label.
    setDeviceStatus(Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_STATUSALLDEVICESOFFLINE")),
                    QStringLiteral(":/images/top_bar_icon/kiosk/Device_gray_1.svg"));
    m_pageMenu.setFont(QFont(QApplication::font().family()));
    return row;
}

QLayout* TitleBar::buildWindowButtons()
{
    CustomToolBar* buttons = toolBarWith(nullptr);
    if (m_kind == ControlArea) {
        // The order of these calls is the order of the buttons from left to right; setup and full
        // screen come before the three that both kinds share.
        buttons->addAction(makeAction(m_setup, QStringLiteral(":/images/top_bar_icon/Setup.svg"),
                                      "ID_RESSTR_TITLEBAR_TOOLTIPSETUP", &TitleBar::clickedSetup_));
        buttons->addAction(makeAction(m_fullScreen, QStringLiteral(":/images/top_bar_icon/kiosk/FullScreen.svg"),
                                      "ID_RESSTR_TITLEBAR_TOOLTIPFULLSCREEN", &TitleBar::clickedFullScreen));
    }
    buttons->addAction(makeAction(m_minimize, QStringLiteral(":/images/top_bar_icon/Min.svg"),
                                  "ID_RESSTR_TITLEBAR_TOOLTIPMINIMIZE", &TitleBar::clickedMinimize));
    buttons->addAction(makeAction(m_maximize, QStringLiteral(":/images/top_bar_icon/Max.svg"),
                                  "ID_RESSTR_TITLEBAR_TOOLTIPMAXIMIZE", &TitleBar::clickedMaximize));
    buttons->addAction(makeAction(m_close, QStringLiteral(":/images/top_bar_icon/Close.svg"),
                                  "ID_RESSTR_TITLEBAR_TOOLTIPCLOSE", &TitleBar::clickedClose));
    QHBoxLayout* row = tightRow();
    row->setAlignment(Qt::AlignRight);
    row->addWidget(buttons);
    return row;
}

QAction* TitleBar::action(const char* name) const
{
    // An unknown name gives null, and so does a known one whose action this kind of bar lacks;
    // callers have to test the result.
    const std::pair<const char*, QAction*> actions[] = {
        {"minimize", m_minimize},         {"maximize", m_maximize}, {"close", m_close},
        {"setup", m_setup},               {"fullScreen", m_fullScreen},
        {"deviceStatus", m_deviceStatus}, {"pageList", m_pageList}, {"closeFile", m_closeFile}};
    for (const auto& [key, value] : actions)
        if (qstrcmp(key, name) == 0)
            return value;
    return nullptr;
}

bool TitleBar::isDragArea(int globalX, int globalY) const
{
    const QPoint global(globalX, globalY);
    // geometry() is in the parent's coordinates, hence the way from global to local and on to the
    // parent.
    if (!geometry().contains(mapToParent(mapFromGlobal(global))))
        return false;
    for (QWidget* widget : m_nonDrag) {
        if (!widget->isVisible())
            continue;
        QRect rect = widget->geometry();
        // The close-file bar sits in the file group's container, so the container's offset is
        // added: a bar at (0, 3) in a container at (210, 0) lies at (210, 3) in the title bar.
        // This covers one level of nesting; a widget placed deeper would need more.
        if (widget->parentWidget() != this)
            rect.moveTopLeft(widget->parentWidget()->geometry().topLeft() + rect.topLeft());
        rect.moveTopLeft(mapToGlobal(rect.topLeft()));
        if (rect.contains(global))
            return false;
    }
    return true;
}

void TitleBar::setMaximizedState(bool maximized)
{
    // The icon and the tool tip show what the next click does, not the state the window is in.
    m_maximize->setIcon(maximized ? m_restoreIcon : m_maximizeIcon);
    m_maximize->setToolTip(Common::tr(maximized ? QStringLiteral("ID_RESSTR_TITLEBAR_TOOLTIPRESTOREDOWN")
                                                : QStringLiteral("ID_RESSTR_TITLEBAR_TOOLTIPMAXIMIZE")));
}

void TitleBar::setTitle(const QString& text)
{
    if (!m_fileName)
        return;
    // An empty title shows the default file name in the label, but m_title stays empty, so the
    // window title is then the application's name alone.
    const QString shown =
        text.isEmpty() ? Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_DEFAULTPROJECTFILENAME")) : text;
    m_fileName->setText(shown);
    // The file's or the controller's name, from outside: its tool tip shows
    // it as typed.
    m_fileName->setToolTip(Common::plainToolTip(shown));
    m_title = text;
    updateWindowTitles();
    // The label holds the full text at this point, which elideTitle reads back and shortens. In
    // the compact form the label's whole width is used.
    elideTitle(m_fileName->width() - (m_compact ? 0 : Common::scaleByFontMetrics(2)));
}

void TitleBar::updateTitle()
{
    if (!m_fileName)
        return;
    // Starts again from the full title: a text already shortened could not grow back when the
    // label becomes wider.
    m_fileName->setText(m_title);
    updateWindowTitles();
    elideTitle(m_fileName->width() - Common::scaleByFontMetrics(2));
}

void TitleBar::elideTitle(int limit)
{
    // A label without a usable width, for instance before it is laid out, keeps its full text.
    if (limit > 0)
        m_fileName->setText(Common::elideToWidth(m_fileName->text(), m_fileName->fontMetrics(), limit));
}

void TitleBar::updateWindowTitles()
{
    const QString shown = m_title;
    const QString name = Common::tr(QApplication::applicationName());
    // A title "Plant" gives "Plant - " followed by the application's name.
    const QString title = shown.isEmpty() ? name : shown + QStringLiteral(" - ") + name;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QMainWindow"))
            widget->setWindowTitle(title);
}

void TitleBar::setDeviceStatus(const QString& text, const QString& iconPath)
{
    if (!m_statusText)
        return;
    m_statusText->setText(text);
    m_statusIcon->load(iconPath);
}

QPoint TitleBar::deviceStatusPopupPosition() const
{
    // Without a device-status button the pop-up goes to the bar's lower left corner; otherwise it
    // hangs directly below the button.
    if (!m_deviceStatusBar)
        return mapToGlobal(rect().bottomLeft());
    return m_deviceStatusBar->mapToGlobal(QPoint(0, m_deviceStatusBar->height()));
}

void TitleBar::hideFileAndSetupButtons()
{
    for (QAction* action : {m_closeFile, m_setup})
        if (action)
            action->setVisible(false);
    // From now on setTitle gives the name the label's full width.
    m_compact = true;
}

void TitleBar::setLocked(bool locked)
{
    // Minimise is missing from this list on purpose of the loop's effect: it stays usable while
    // the bar is locked.
    for (QAction* action : {m_maximize, m_close, m_setup, m_fullScreen, m_deviceStatus, m_pageList, m_closeFile})
        if (action)
            action->setEnabled(!locked);
    if (m_logo)
        m_logo->setEnabled(!locked);
}

void TitleBar::clickedClose()
{
    Shell::facade().exitApplication();
}

void TitleBar::clickedMinimize()
{
    Shell::facade().minimizeWindow();
}

void TitleBar::clickedMaximize()
{
    Shell::facade().toggleMaximizeWindow();
}

void TitleBar::clickedCloseFile()
{
    // The lock is stopped only once closing is confirmed: a cancelled save
    // prompt must not leave the controller unlocked.
    if (!Common::confirmSaveChanges(this))
        return;
    if (m_kind == ControlArea)
        Shell::facade().stopScreenLock();
    Shell::facade().setMode(ControllerMode::NoFile);
}

void TitleBar::clickedFullScreen()
{
    const int answer =
        CustomMessageBox::confirm(this, Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_MESSAGECHANGEFULLSCREEN")));
    // Any answer but Yes leaves the mode as it is.
    if (answer == CustomMessageBox::Yes)
        Shell::facade().setMode(ControllerMode::OperateFullScreen);
}

void TitleBar::clickedDeviceStatus_()
{
    Q_EMIT clickedDeviceStatus();
}

void TitleBar::clickedSetup_()
{
    Q_EMIT clickedSetup();
}

void TitleBar::clickedPageList()
{
    // Filled anew at each click, so that the entries and the tick match the pages and the current
    // page of that moment.
    fillPageMenu();
    m_pageMenu.exec(m_pageListBar->mapToGlobal(QPoint(0, m_pageListBar->height())));
}

void TitleBar::fillPageMenu()
{
    ControllerFacade& facade = Shell::facade();
    const auto [panel, current] = facade.getCurrentPanelAndPage();
    // The menu owns the entries that addAction made from a text, so clearing deletes them along
    // with their connections.
    m_pageMenu.clear();
    for (const int id : facade.getPageIds(panel)) {
        // A page's name is the file's: an ampersand in it shows, it marks no
        // shortcut.
        QAction* entry =
            m_pageMenu.addAction(Common::plainActionText(Common::toQString(facade.getPageName(panel, id))));
        if (id == current) {
            // Only the current page's entry is made checkable; the others stay plain entries
            // without a check mark.
            entry->setCheckable(true);
            entry->setChecked(true);
        }
        // The lambda needs a variable of its own, because C++17 does not let it capture a
        // structured binding such as panel. The ids are copied, so they stay valid after this
        // method returns.
        const int panelId = panel;
        connect(entry, &QAction::triggered, this, [panelId, id] { Shell::facade().jumpToPage(panelId, id); });
    }
}

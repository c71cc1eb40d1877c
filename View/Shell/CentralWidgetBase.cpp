/*
 * Lays out ten resize handles in three columns around a page stack, creates the start page and
 * keeps the recent files in the settings. The list is read once on construction, stored through
 * the model's change handler on later changes, and stored once more on destruction. Derived
 * classes add their own pages behind the start page.
 */
#include "View/Shell/CentralWidgetBase.h"

#include "View/Actions.h"
#include "View/Documents/CRecentFilesModel.h"
#include "View/Shell/InitialArea.h"
#include "View/Shell/MainWindowBase.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Controls/ResizeHandle.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QVBoxLayout* column()
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

CentralWidgetBase::CentralWidgetBase(QWidget* parent)
    : QWidget(parent), m_actions(std::make_unique<Actions>()), m_pages(new QStackedWidget(this))
{
    // A parent that is not a MainWindowBase gives null here; the handles are still made, but their
    // resizing is not reported to a window.
    auto* window = qobject_cast<MainWindowBase*>(parent);
    auto handle = [this, window](ResizeHandle::Type type) {
        auto* made = new ResizeHandle(this, window, type);
        if (window)
            connect(made, &ResizeHandle::resized, window, &MainWindowBase::changedGeometry);
        return made;
    };
    ResizeHandle* topLeft = handle(ResizeHandle::TopLeft);
    ResizeHandle* titleLeft = handle(ResizeHandle::TitleRowLeft);
    ResizeHandle* left = handle(ResizeHandle::Left);
    ResizeHandle* bottomLeft = handle(ResizeHandle::BottomLeft);
    ResizeHandle* top = handle(ResizeHandle::Top);
    ResizeHandle* bottom = handle(ResizeHandle::Bottom);
    ResizeHandle* topRight = handle(ResizeHandle::TopRight);
    ResizeHandle* titleRight = handle(ResizeHandle::TitleRowRight);
    ResizeHandle* right = handle(ResizeHandle::Right);
    ResizeHandle* bottomRight = handle(ResizeHandle::BottomRight);
    m_handles = {topLeft, titleLeft, left, bottomLeft, top, bottom, topRight, titleRight, right, bottomRight};

    // The page takes a reference to the actions, which the initialiser list has already created.
    // As the first widget in the stack it gets index 0 and is the page shown at the start.
    m_startPage = new InitialArea(*m_actions);
    m_pages->addWidget(m_startPage);

    QVBoxLayout* leftColumn = column();
    for (ResizeHandle* h : {topLeft, titleLeft, left, bottomLeft})
        leftColumn->addWidget(h);
    QVBoxLayout* middle = column();
    middle->addWidget(top);
    middle->addWidget(m_pages);
    middle->addWidget(bottom);
    QVBoxLayout* rightColumn = column();
    for (ResizeHandle* h : {topRight, titleRight, right, bottomRight})
        rightColumn->addWidget(h);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(leftColumn);
    layout->addLayout(middle);
    layout->addLayout(rightColumn);

    // Loaded before the change handler is set, so that reading the list does not write it straight
    // back.
    const QString recent = Common::settingsValue(QStringLiteral("RecentlyUsedFiles"), QString()).toString();
    if (!recent.isEmpty())
        m_startPage->recentFilesModel().deserialize(recent);
    // Stored at every change, so that a run ended by a signal or a power
    // cut keeps the list.
    m_startPage->recentFilesModel().setChangeHandler([this] { storeRecentFiles(); });
}

CentralWidgetBase::~CentralWidgetBase()
{
    // The start page is a child widget and is deleted later, by QWidget's destructor. The handler
    // captures this object, so it is removed here to keep a late change from calling into a partly
    // destroyed one.
    m_startPage->recentFilesModel().setChangeHandler(nullptr);
    storeRecentFiles();
}

void CentralWidgetBase::storeRecentFiles()
{
    Common::setSettingsValue(QStringLiteral("RecentlyUsedFiles"), m_startPage->recentFilesModel().serialize());
}

void CentralWidgetBase::showEvent(QShowEvent* event)
{
    // The handles beside the title row take the height of the start page's title bar again at each
    // show event, which keeps them level with it.
    for (ResizeHandle* handle : m_handles)
        if (handle->type() == ResizeHandle::TitleRowLeft || handle->type() == ResizeHandle::TitleRowRight)
            handle->setTitleRowHeight(m_startPage->titleBarHeight());
    QWidget::showEvent(event);
}

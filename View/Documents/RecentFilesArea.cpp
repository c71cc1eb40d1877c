/*
 * Puts the recent-files grid under a row of three buttons for opening, pinning and removing
 * entries. Selection changes in the grid decide which buttons are enabled, and the button slots
 * act on the paths selected at that moment. Opening itself is left to the function passed to the
 * constructor; this widget only checks that the file still exists and otherwise deals with the
 * stale entry. Pinning and removal go to the view's CRecentFilesModel.
 */
#include "View/Documents/RecentFilesArea.h"

#include "View/Dialogs/CustomMessageBox.h"
#include "View/Documents/CRecentFilesModel.h"
#include "View/Documents/CRecentFilesView.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Styles/StyleSheets.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QFrame* sunkenLine()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The view, buttons and lines are created without a parent; the layouts installed on this widget
// adopt them, and it then deletes them.
RecentFilesArea::RecentFilesArea(OpenFunction open, QWidget* parent)
    : QWidget(parent)
    , m_view(new CRecentFilesView)
    , m_open(std::move(open))
    , m_load(makeButton("ID_RESSTR_RECENTFILESAREA_OPEN"))
    , m_favorite(makeButton("ID_RESSTR_RECENTFILESAREA_FIX"))
    , m_remove(makeButton("ID_RESSTR_RECENTFILESAREA_REMOVE"))
{
    connect(m_load, &QPushButton::clicked, this, &RecentFilesArea::open);
    connect(m_favorite, &QPushButton::clicked, this, &RecentFilesArea::fix);
    connect(m_remove, &QPushButton::clicked, this, &RecentFilesArea::remove);

    auto* buttons = new QHBoxLayout;
    // The expanding spacer takes up the free width and so pushes the buttons to the right edge.
    buttons->addSpacerItem(new QSpacerItem(Common::scaledSize(20), Common::scaledSize(20), QSizePolicy::Expanding));
    for (QPushButton* button : {m_load, m_favorite, m_remove}) {
        buttons->addWidget(sunkenLine());
        buttons->addWidget(button);
    }
    buttons->addWidget(sunkenLine());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_view);
    // The selection model exists because the view's constructor has already set its item model.
    // Setting another model on the view would create a new selection model, and this connection
    // would no longer deliver changes.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RecentFilesArea::updateSelected);
    connect(m_view, &QAbstractItemView::doubleClicked, this, &RecentFilesArea::itemDoubleClicked);
}

QPushButton* RecentFilesArea::makeButton(const char* textId)
{
    auto* button = new QPushButton(Common::tr(QString::fromLatin1(textId)));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Nothing is selected at the start; updateSelected enables the button later.
    button->setEnabled(false);
    Common::setApplicationFont(button, 0);
    button->setStyleSheet(styleSheetFlatPushButton());
    return button;
}

// Opening needs exactly one entry, pinning at least one, and removal at least one that is not
// pinned. With one pinned and one unpinned entry selected, opening is disabled and the other two
// are enabled.
void RecentFilesArea::updateSelected(const QItemSelection&, const QItemSelection&)
{
    const QStringList paths = m_view->selectedPaths();
    const CRecentFilesModel& model = m_view->recentFiles();
    m_load->setEnabled(paths.size() == 1);
    m_favorite->setEnabled(!paths.isEmpty());
    m_remove->setEnabled(std::any_of(paths.begin(), paths.end(),
                                     [&model](const QString& path) { return !model.isPinned(path); }));
}

void RecentFilesArea::open()
{
    if (m_view->selectedCount() != 1)
        return;
    const QString path = m_view->currentPath();
    if (!path.isEmpty())
        openFile(path);
}

void RecentFilesArea::itemDoubleClicked(const QModelIndex& index)
{
    if (index.isValid())
        openFile(m_view->pathOf(index));
}

void RecentFilesArea::clearSelection()
{
    m_view->clearSelection();
    // Clearing an empty selection emits no selectionChanged, so the buttons are disabled here
    // directly instead of relying on updateSelected.
    for (QPushButton* button : {m_load, m_favorite, m_remove})
        button->setEnabled(false);
}

// An existing file goes to the open function, if one was given, and the selection is cleared. For
// a missing file a pinned entry only brings up a message and stays in the list, while an unpinned
// one is removed if the user agrees.
void RecentFilesArea::openFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        if (m_open)
            m_open(this, path);
        clearSelection();
        return;
    }
    const QString title = Common::tr(QStringLiteral("ID_RESSTR_RECENTFILESAREA_TITLE"));
    const QString suffix = Common::tr(QStringLiteral("ID_RESSTR_RECENTFILESAREA_SUFFIX")) + path;
    if (m_view->recentFiles().isPinned(path)) {
        CustomMessageBox::information(this, Common::tr(QStringLiteral("ID_RESSTR_RECENTFILESAREA_WARNING")) + suffix,
                                      title);
        return;
    }
    if (CustomMessageBox::confirm(this, Common::tr(QStringLiteral("ID_RESSTR_RECENTFILESAREA_QUESTION")) + suffix,
                                  title)
        == CustomMessageBox::Yes)
        m_view->recentFiles().removeFile(path);
}

void RecentFilesArea::fix()
{
    // The paths are copied before the first toggle, because pinned entries are listed first and a
    // toggle can therefore move rows.
    const QStringList paths = m_view->selectedPaths();
    for (const QString& path : paths)
        m_view->recentFiles().togglePinned(path);
    // Selects the same documents at their new positions, so a second click on the button toggles
    // them back.
    m_view->selectPaths(paths);
}

void RecentFilesArea::remove()
{
    // Taken as a copy too, since each removal changes the rows that the selection refers to.
    const QStringList paths = m_view->selectedPaths();
    for (const QString& path : paths)
        m_view->recentFiles().removeFile(path);
    clearSelection();
}

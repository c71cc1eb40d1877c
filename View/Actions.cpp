/*
 * Builds QAction objects on demand from a numeric id and keeps them until the Actions object is
 * destroyed. action() looks in m_actions first and calls build() on a miss, which joins three
 * tables keyed by the same id: text resource, icon path and shortcut. The ids are bare numbers, so
 * these tables and the id tests in build() have to stay in step. Nothing here connects an action
 * to any behaviour; the caller does that. The map is used without a lock.
 */
#include "View/Actions.h"

#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Text/StringConversions.h"

#include <QKeySequence>

#include <array>
#include <set>

namespace {

// Both the length of the id table and the upper bound in build(), so ids run from 0 to 89. Raise
// it together with a new table entry: a std::array with too few initialisers fills the rest with
// null pointers, and build() dereferences the entry it finds.
constexpr int actionCount = 90;

// The resource id of every action id; empty for ids without an action.
const std::array<const char*, actionCount>& resourceIds()
{
    // The position is the id. Add new entries at the end: one put in the middle moves all later
    // ids, while iconPath(), shortcutFor() and build() keep the old numbers. Ids may share a text,
    // as 70 and 71 do, and still differ in icon.
    static const std::array<const char*, actionCount> ids {
        "ID_RESSTR_ACTIONS_FILENEW", "ID_RESSTR_ACTIONS_FILEOPENPROJECT", "ID_RESSTR_ACTIONS_FILEOPENCONTROLLER",
        "ID_RESSTR_ACTIONS_FILESAVE", "ID_RESSTR_ACTIONS_FILESAVEAS", "ID_RESSTR_ACTIONS_FILEEXPORTMASTERSTYLE",
        "ID_RESSTR_ACTIONS_FILEIMPORTMASTERSTYLE", "ID_RESSTR_ACTIONS_FILECLOSEPROJECT",
        "ID_RESSTR_ACTIONS_FILETRANSFER", "ID_RESSTR_ACTIONS_FILEEXIT",
        // 10
        "ID_RESSTR_ACTIONS_EDITUNDO", "ID_RESSTR_ACTIONS_EDITREDO", "ID_RESSTR_ACTIONS_EDITREPEAT",
        "ID_RESSTR_ACTIONS_EDITCUT", "ID_RESSTR_ACTIONS_EDITCOPY", "ID_RESSTR_ACTIONS_EDITPASTE",
        "ID_RESSTR_ACTIONS_EDITCOPYSTYLE", "ID_RESSTR_ACTIONS_EDITPASTESTYLE",
        "ID_RESSTR_ACTIONS_EDITSAVEASMASTERSTYLE", "ID_RESSTR_ACTIONS_EDITAPPLYMASTERSTYLE",
        // 20
        "ID_RESSTR_ACTIONS_EDITDUPLICATE", "ID_RESSTR_ACTIONS_EDITDUPLICATEOTHERCHANNELS",
        "ID_RESSTR_ACTIONS_EDITDELETE", "ID_RESSTR_ACTIONS_EDITSELECTALL", "ID_RESSTR_ACTIONS_EDITPROJECTFILEIMAGES",
        "ID_RESSTR_ACTIONS_EDITCREATEMASTERBUTTON", "", "", "", "",
        // 30
        "ID_RESSTR_ACTIONS_VIEWACTIONS", "ID_RESSTR_ACTIONS_VIEWFINDER", "ID_RESSTR_ACTIONS_VIEWTOOLBAR",
        "ID_RESSTR_ACTIONS_VIEWDOCKWINDOWALL", "ID_RESSTR_ACTIONS_ARRANGEALIGNLEFT",
        "ID_RESSTR_ACTIONS_ARRANGEALIGNRIGHT", "ID_RESSTR_ACTIONS_ARRANGEALIGNTOP",
        "ID_RESSTR_ACTIONS_ARRANGEALIGNBOTTOM", "ID_RESSTR_ACTIONS_ARRANGEALIGNHCENTER",
        "ID_RESSTR_ACTIONS_ARRANGEALIGNVCENTER",
        // 40
        "ID_RESSTR_ACTIONS_ARRANGEDISTRIBUTEH", "ID_RESSTR_ACTIONS_ARRANGEDISTRIBUTEV",
        "ID_RESSTR_ACTIONS_ARRANGEBRINGTOFRONT", "ID_RESSTR_ACTIONS_ARRANGEBRINGFORWARD",
        "ID_RESSTR_ACTIONS_ARRANGESENDBACKWARD", "ID_RESSTR_ACTIONS_ARRANGESENDTOBACK",
        "ID_RESSTR_ACTIONS_ARRANGEGROUP", "ID_RESSTR_ACTIONS_ARRANGEUNGROUP", "ID_RESSTR_ACTIONS_SETUPNETWORK",
        "ID_RESSTR_ACTIONS_SETUPSECURITY",
        // 50
        "ID_RESSTR_ACTIONS_SETUPMASTERSTYLE", "ID_RESSTR_ACTIONS_SETUPOTHERS", "ID_RESSTR_ACTIONS_SETUPLOG",
        "ID_RESSTR_ACTIONS_ABOUTDODAZEVUV", "ID_RESSTR_ACTIONS_ABOUTDODAZEVUVKIOSK", "ID_RESSTR_ACTIONS_ABOUTLEGAL",
        "ID_RESSTR_ACTIONS_TOOLNEWPROJECTWIZARD", "ID_RESSTR_ACTIONS_TOOLZOOMORIGIN", "ID_RESSTR_ACTIONS_TOOLZOOMIN",
        "ID_RESSTR_ACTIONS_TOOLZOOMOUT",
        // 60
        "ID_RESSTR_ACTIONS_TOOLZOOMFIT", "ID_RESSTR_ACTIONS_TOOLOPENMASTERSTYLE", "ID_RESSTR_ACTIONS_DEVICESADD",
        "ID_RESSTR_ACTIONS_DEVICESREMOVE", "ID_RESSTR_ACTIONS_DEVICESREGISTER",
        "ID_RESSTR_ACTIONS_DEVICESSORTASCENDING", "ID_RESSTR_ACTIONS_CONTROLLERSMOVEPAGEUP",
        "ID_RESSTR_ACTIONS_CONTROLLERSMOVEPAGEDOWN", "ID_RESSTR_ACTIONS_CONTROLLERSADDCONTROLLER",
        "ID_RESSTR_ACTIONS_CONTROLLERSADDPAGE",
        // 70
        "ID_RESSTR_ACTIONS_CONTROLLERSREMOVE", "ID_RESSTR_ACTIONS_CONTROLLERSREMOVE",
        "ID_RESSTR_ACTIONS_CONTROLLERSRENAME", "ID_RESSTR_ACTIONS_CONTROLLERSSETASHOME",
        "ID_RESSTR_ACTIONS_CONTROLLERSDUPLICATE", "ID_RESSTR_ACTIONS_CONTROLLERSDUPLICATE",
        "ID_RESSTR_ACTIONS_CONTROLLERSEXPORT", "ID_RESSTR_ACTIONS_CONTROLLERSEXPORT",
        "ID_RESSTR_ACTIONS_CONTROLLERSRUN", "ID_RESSTR_ACTIONS_CONTROLLERSRUN",
        // 80
        "ID_RESSTR_ACTIONS_CONTROLLERSRUNCONTROLLERFILE", "ID_RESSTR_ACTIONS_CONTROLLERSRUNCONTROLLERFILE",
        "ID_RESSTR_ACTIONS_TOOLCOLLAPSETREE", "ID_RESSTR_ACTIONS_TOOLEXPANDTREE", "ID_RESSTR_ACTIONS_TOOLCOLLAPSETREE",
        "ID_RESSTR_ACTIONS_TOOLEXPANDTREE", "ID_RESSTR_ACTIONS_TOOLCOLLAPSETREE", "ID_RESSTR_ACTIONS_TOOLEXPANDTREE",
        "ID_RESSTR_ACTIONS_EDITCREATEMASTERSLIDER", "ID_RESSTR_ACTIONS_CONTROLLERSIMPORTPROJECT",
    };
    return ids;
}

// The icon of an action id; empty for the ids that show text only. The icons
// of the editing application's actions are chosen from the shell's sets.
QString iconPath(int id)
{
    // Tested before the icon table, so an id listed here stays without an icon even if a path is
    // added for it below.
    static const std::set<int> textOnly {7, 8, 19, 22, 23, 24, 25, 30, 31, 32, 33, 48, 49,
                                         50, 51, 52, 53, 54, 55, 88};
    if (textOnly.count(id))
        return QString();
    static const std::map<int, const char*> icons {
        {0, "tool_bar_icon/NewProjectFile.svg"}, {1, "tool_bar_icon/OpenProjectFile.svg"},
        {2, "tool_bar_icon/OpenProjectFile.svg"}, {3, "tool_bar_icon/Save.svg"}, {4, "tool_bar_icon/Save.svg"},
        {5, "pull_down_menu/ExportStyle.svg"}, {6, "pull_down_menu/ImportStyle.svg"}, {9, "top_bar_icon/Close.svg"},
        {10, "tool_bar_icon/Undo.svg"}, {11, "tool_bar_icon/Redo.svg"}, {12, "pull_down_menu/Repeat.svg"},
        {13, "pull_down_menu/Cut.svg"}, {14, "pull_down_menu/Copy.svg"}, {15, "pull_down_menu/Paste.svg"},
        {16, "pull_down_menu/CopyFormat.svg"}, {17, "pull_down_menu/PasteFormat.svg"},
        {18, "tool_bar_icon/SaveStyle.svg"}, {20, "pull_down_menu/Duplicate.svg"},
        {21, "pull_down_menu/DuplicateOtherCh.svg"}, {34, "tool_bar_icon/AlignLeft.svg"},
        {35, "tool_bar_icon/AlignRight.svg"}, {36, "tool_bar_icon/AlignTop.svg"},
        {37, "tool_bar_icon/AlignBottom.svg"}, {38, "tool_bar_icon/AlignHorizontalCenter.svg"},
        {39, "tool_bar_icon/AlignVerticalCenter.svg"}, {40, "tool_bar_icon/DistributeHorizontal.svg"},
        {41, "tool_bar_icon/DistributeVertically.svg"}, {42, "tool_bar_icon/BringToFront.svg"},
        {43, "tool_bar_icon/BringToForward.svg"}, {44, "tool_bar_icon/SendBackward.svg"},
        {45, "tool_bar_icon/SendToBack.svg"}, {46, "pull_down_menu/Group.svg"}, {47, "pull_down_menu/UnGroup.svg"},
        {56, "tool_bar_icon/NewProjectWizard.svg"}, {57, "tool_bar_icon/ZoomOrigin.svg"},
        {58, "tool_bar_icon/ZoomIn.svg"}, {59, "tool_bar_icon/ZoomOut.svg"}, {60, "tool_bar_icon/FitToScreen.svg"},
        {61, "tool_bar_icon/OpenMasterStyle.svg"}, {62, "side_window_icon/AddDevice.svg"},
        {63, "side_window_pull_down_menu_icon/DeviceCancel.svg"},
        {64, "side_window_pull_down_menu_icon/DeviceRegister.svg"}, {65, "side_window_icon/SortAscending.svg"},
        {66, "side_window_icon/MovePageUP.svg"}, {67, "side_window_icon/MovePageDown.svg"},
        {68, "side_window_icon/AddController.svg"}, {69, "side_window_pull_down_menu_icon/AddPage.svg"},
        {70, "side_window_pull_down_menu_icon/DeleteController.svg"},
        {71, "side_window_pull_down_menu_icon/PageDelete.svg"}, {72, "side_window_pull_down_menu_icon/Rename.svg"},
        {73, "side_window_pull_down_menu_icon/SetAsHome.svg"},
        {74, "side_window_pull_down_menu_icon/ControllerDuplicate.svg"},
        {75, "side_window_pull_down_menu_icon/PageDuplicate.svg"},
        {76, "side_window_pull_down_menu_icon/ExportControllerFile.svg"},
        {77, "tool_bar_icon/ExportControllerFile.svg"},
        {78, "side_window_pull_down_menu_icon/RunControllerFile.svg"},
        {79, "side_window_pull_down_menu_icon/RunControllerFileOnSmartphone.svg"},
        {80, "tool_bar_icon/RunControllerFile.svg"}, {81, "tool_bar_icon/RunControllerFileOnSmartphone.svg"},
        {82, "side_window_icon/CollapseAll.svg"}, {83, "side_window_icon/ExpandAll.svg"},
        {84, "side_window_icon/CollapseAll.svg"}, {85, "side_window_icon/ExpandAll.svg"},
        {86, "side_window_icon/CollapseAll.svg"}, {87, "side_window_icon/ExpandAll.svg"},
        {89, "side_window_pull_down_menu_icon/ImportControllerFile.svg"},
    };
    // An id in neither table gives an empty path too, so a forgotten entry shows as an action
    // without an icon, not as an error. Id 3 gives ":/images/tool_bar_icon/Save.svg".
    const auto found = icons.find(id);
    return found == icons.end() ? QString() : QStringLiteral(":/images/") + QLatin1String(found->second);
}

// Standard keys take the platform's own binding, while combined ones, such as Ctrl+D for 20, 74
// and 75, are fixed here. An id without a case gets an empty sequence, which sets no shortcut.
QKeySequence shortcutFor(int id)
{
    switch (id) {
    case 0: return QKeySequence(QKeySequence::New);
    case 1:
    case 2: return QKeySequence(QKeySequence::Open);
    case 3: return QKeySequence(QKeySequence::Save);
    case 9: return QKeySequence(Qt::ALT + Qt::Key_F4);
    case 10: return QKeySequence(QKeySequence::Undo);
    case 11: return QKeySequence(QKeySequence::Redo);
    case 12: return QKeySequence(Qt::Key_F4);
    case 13: return QKeySequence(QKeySequence::Cut);
    case 14: return QKeySequence(QKeySequence::Copy);
    case 15: return QKeySequence(QKeySequence::Paste);
    case 20:
    case 74:
    case 75: return QKeySequence(Qt::CTRL + Qt::Key_D);
    case 21: return QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_D);
    case 22:
    case 63:
    case 70:
    case 71: return QKeySequence(QKeySequence::Delete);
    case 23: return QKeySequence(QKeySequence::SelectAll);
    case 46: return QKeySequence(Qt::CTRL + Qt::Key_G);
    case 47: return QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_G);
    case 72: return QKeySequence(Qt::Key_F2);
    default: return QKeySequence();
    }
}

} // namespace

// The actions have no QObject parent, so the map owns them: callers must neither delete a pointer
// from action() nor use it after this. Ids stored with a null action need no test, as deleting
// null does nothing.
Actions::~Actions()
{
    for (auto& [id, action] : m_actions)
        delete action;
}

QAction* Actions::build(int id)
{
    // The range test has to come first, because operator[] of the table checks no bounds: -1 and
    // 90 return null before the lookup.
    if (id < 0 || id >= actionCount || *resourceIds()[static_cast<std::size_t>(id)] == '\0')
        return nullptr;
    // The text is looked up once, here; an action already built keeps it.
    auto* action = new QAction(Common::tr(QString::fromLatin1(resourceIds()[static_cast<std::size_t>(id)])), nullptr);
    const QString icon = iconPath(id);
    if (!icon.isEmpty()) {
        if (const QIcon* picture = ResourceImagesCache::instance().icon(icon))
            action->setIcon(*picture);
    }
    action->setShortcut(shortcutFor(id));
    // The state is set before the caller has the pointer, so the toggled signal of 32 reaches no
    // one; read isChecked() for the starting state.
    if (id == 30 || id == 31 || id == 32) {
        action->setCheckable(true);
        action->setChecked(id == 32);
    }
    // These start disabled and nothing here enables them, so the code that uses them must call
    // setEnabled(true) before a menu or shortcut can trigger them.
    if (id == 15 || (id >= 78 && id <= 81))
        action->setEnabled(false);
    return action;
}

// An id is built at most once, so callers share one object, and a change to its state shows
// wherever it is used. The result is null for an id without an action; test it before use. Since a
// first call creates the QAction, it belongs on the GUI thread.
QAction* Actions::action(int id)
{
    const auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    QAction* built = build(id);
    // A null result is stored as well: action(200) adds an entry holding null, and later calls
    // find it without building again.
    m_actions.emplace(id, built);
    return built;
}


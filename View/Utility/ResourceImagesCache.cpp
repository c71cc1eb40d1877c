/*
 * Loads pictures by path and keeps one copy of each, so a later request for the same path is
 * answered from memory. Pixmaps and icons have separate stores with the same pattern: look up,
 * load on a miss, keep only what loaded. Icons listed in one of two fixed tables also get pictures
 * for the hovered and, for the second table, the disabled state, whose paths are derived from the
 * icon's own path. Callers receive pointers to the stored copies, or null when there is no
 * picture.
 */
#include "View/Utility/ResourceImagesCache.h"

#include "View/Utility/ResourceCatalogue.h"

#include <QFileInfo>

#include <set>

namespace {

// The icons whose active (hovered) picture lies in the folder with "_black"
// appended to its first path component; the second set also has a disabled
// picture in the folder with "_disable" appended.
const std::set<QString>& iconsWithActivePicture()
{
    // Entries are relative to ":/images/" and must match the requested path exactly, including
    // case. An icon missing from both tables still loads, but gets no extra state pictures.
    static const std::set<QString> paths {
        QStringLiteral("side_window_icon/UnDock.svg"), QStringLiteral("side_window_icon/Dock.svg"),
        QStringLiteral("side_window_icon/Close_S.svg"), QStringLiteral("side_window_icon/AddDevice.svg"),
        QStringLiteral("side_window_icon/SortAscending.svg"), QStringLiteral("side_window_icon/SortDescending.svg"),
        QStringLiteral("side_window_icon/MovePageUP.svg"), QStringLiteral("side_window_icon/MovePageDown.svg"),
        QStringLiteral("side_window_icon/AddController.svg"), QStringLiteral("side_window_icon/CollapseAll.svg"),
        QStringLiteral("side_window_icon/ExpandAll.svg"),
        QStringLiteral("top_bar_icon/Max.svg"), QStringLiteral("top_bar_icon/Reduction.svg"),
        QStringLiteral("top_bar_icon/Close.svg"), QStringLiteral("top_bar_icon/FileClose.svg"),
        QStringLiteral("top_bar_icon/Setup.svg"), QStringLiteral("top_bar_icon/Min.svg"),
        QStringLiteral("top_bar_icon/kiosk/List.svg"), QStringLiteral("top_bar_icon/kiosk/PulldownArrow.svg"),
        QStringLiteral("top_bar_icon/kiosk/FullScreen.svg"),
        QStringLiteral("tool_bar_icon/NewProjectFile.svg"), QStringLiteral("tool_bar_icon/OpenProjectFile.svg"),
        QStringLiteral("tool_bar_icon/Save.svg"), QStringLiteral("tool_bar_icon/NewProjectWizard.svg"),
        QStringLiteral("pull_down_menu/ExportStyle.svg"), QStringLiteral("pull_down_menu/ImportStyle.svg"),
    };
    return paths;
}

// An icon belongs in one table only: this one already implies an active picture, and iconTableKeys
// would list a path found in both tables twice.
const std::set<QString>& iconsWithDisabledPicture()
{
    static const std::set<QString> paths {
        QStringLiteral("tool_bar_icon/Undo.svg"), QStringLiteral("tool_bar_icon/Redo.svg"),
        QStringLiteral("tool_bar_icon/SaveStyle.svg"), QStringLiteral("tool_bar_icon/AlignLeft.svg"),
        QStringLiteral("tool_bar_icon/AlignRight.svg"), QStringLiteral("tool_bar_icon/AlignTop.svg"),
        QStringLiteral("tool_bar_icon/AlignBottom.svg"), QStringLiteral("tool_bar_icon/AlignHorizontalCenter.svg"),
        QStringLiteral("tool_bar_icon/AlignVerticalCenter.svg"), QStringLiteral("tool_bar_icon/DistributeHorizontal.svg"),
        QStringLiteral("tool_bar_icon/DistributeVertically.svg"), QStringLiteral("tool_bar_icon/BringToFront.svg"),
        QStringLiteral("tool_bar_icon/BringToForward.svg"), QStringLiteral("tool_bar_icon/SendBackward.svg"),
        QStringLiteral("tool_bar_icon/SendToBack.svg"), QStringLiteral("tool_bar_icon/ZoomOrigin.svg"),
        QStringLiteral("tool_bar_icon/ZoomIn.svg"), QStringLiteral("tool_bar_icon/ZoomOut.svg"),
        QStringLiteral("tool_bar_icon/FitToScreen.svg"), QStringLiteral("tool_bar_icon/OpenMasterStyle.svg"),
        QStringLiteral("tool_bar_icon/ExportControllerFile.svg"), QStringLiteral("tool_bar_icon/RunControllerFile.svg"),
        QStringLiteral("tool_bar_icon/RunControllerFileOnSmartphone.svg"),
        QStringLiteral("pull_down_menu/Repeat.svg"), QStringLiteral("pull_down_menu/Cut.svg"),
        QStringLiteral("pull_down_menu/Copy.svg"), QStringLiteral("pull_down_menu/Paste.svg"),
        QStringLiteral("pull_down_menu/CopyFormat.svg"), QStringLiteral("pull_down_menu/PasteFormat.svg"),
        QStringLiteral("pull_down_menu/Duplicate.svg"), QStringLiteral("pull_down_menu/DuplicateOtherCh.svg"),
        QStringLiteral("pull_down_menu/Group.svg"), QStringLiteral("pull_down_menu/UnGroup.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/DeviceCancel.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/DeviceRegister.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/AddPage.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/ControllerDuplicate.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/PageDuplicate.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/DeleteController.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/PageDelete.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/Rename.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/SetAsHome.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/ExportControllerFile.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/ImportControllerFile.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/RunControllerFile.svg"),
        QStringLiteral("side_window_pull_down_menu_icon/RunControllerFileOnSmartphone.svg"),
    };
    return paths;
}

// ":/images/" + first component + suffix + the rest of the path.
QString inVariantFolder(const QString& relative, const char* suffix)
{
    // Only the first component takes the suffix, deeper folders stay as they are:
    // "top_bar_icon/kiosk/List.svg" with "_black" gives
    // ":/images/top_bar_icon_black/kiosk/List.svg". The path needs a slash, which every entry of
    // the two tables has.
    const int slash = relative.indexOf(QLatin1Char('/'));
    return QStringLiteral(":/images/") + relative.left(slash) + QLatin1String(suffix) + relative.mid(slash);
}

} // namespace

// Pictures are addressed by ":/" resource paths, so the catalogue is initialized before this
// object can be asked for one.
ResourceImagesCache::ResourceImagesCache()
{
    ResourceCatalogue::initialize();
}

// The cache is built at the first call, which is also when the resource catalogue gets initialized
// on its behalf.
ResourceImagesCache& ResourceImagesCache::instance()
{
    static ResourceImagesCache cache;
    return cache;
}

// Derives the state pictures' paths from the tables alone, without checking that the files exist.
// On false both output strings are left as the caller passed them; on true activePath is set and
// disabledPath may be empty.
bool ResourceImagesCache::modePictures(const QString& path, QString& disabledPath, QString& activePath)
{
    static const QString prefix = QStringLiteral(":/images/");
    if (!path.startsWith(prefix))
        return false;
    const QString relative = path.mid(prefix.size());
    // The second table is asked first because it decides both answers: "tool_bar_icon/Undo.svg"
    // gets a "_disable" and a "_black" path, while "tool_bar_icon/Save.svg", found only in the
    // first, gets "_black" and an empty disabled path.
    const bool withDisabled = iconsWithDisabledPicture().count(relative) > 0;
    if (!withDisabled && iconsWithActivePicture().count(relative) == 0)
        return false;
    disabledPath = withDisabled ? inVariantFolder(relative, "_disable") : QString();
    activePath = inVariantFolder(relative, "_black");
    return true;
}

// Full resource paths of the table icons, those with only an active picture first, each group in
// the sorted order of its set.
QStringList ResourceImagesCache::iconTableKeys()
{
    QStringList keys;
    for (const auto* table : {&iconsWithActivePicture(), &iconsWithDisabledPicture()}) {
        for (const QString& relative : *table)
            keys << QStringLiteral(":/images/") + relative;
    }
    return keys;
}

// The returned pointer refers to the cache's own copy, so the caller must not delete it. Null
// means that the path gave no picture.
const QPixmap* ResourceImagesCache::pixmap(const QString& path)
{
    const auto found = m_pixmaps.find(path);
    if (found != m_pixmaps.end())
        return &found->second;
    QPixmap loaded(path);
    // A failed load is not remembered: the next request for the same path tries the file again.
    if (loaded.isNull())
        return nullptr;
    return &m_pixmaps.emplace(path, loaded).first->second;
}

// Same contract as pixmap(): the cache owns the icon, and null stands for an empty path, a missing
// file or a null icon.
const QIcon* ResourceImagesCache::icon(const QString& path)
{
    const auto found = m_icons.find(path);
    if (found != m_icons.end())
        return &found->second;
    // A path without a file would still give a non-null icon that draws nothing.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    QIcon loaded(path);
    if (loaded.isNull())
        return nullptr;
    QString disabledPath;
    QString activePath;
    // The state pictures are added before the icon is stored, so that every later caller gets them
    // too. An icon outside the tables keeps just its normal picture.
    if (modePictures(path, disabledPath, activePath)) {
        // Without a picture of its own the disabled state is left to Qt, which derives one from
        // the normal picture.
        if (!disabledPath.isEmpty())
            loaded.addFile(disabledPath, QSize(), QIcon::Disabled, QIcon::Off);
        loaded.addFile(activePath, QSize(), QIcon::Active, QIcon::Off);
    }
    return &m_icons.emplace(path, loaded).first->second;
}

// Number 3 asks for ":/images/widgets/preset/3.png". The number is not range-checked; one without
// a file gives null, as any other path does.
const QPixmap* ResourceImagesCache::presetPixmap(int number)
{
    return pixmap(QStringLiteral(":/images/widgets/preset/%1.png").arg(number));
}

#include "View/Utility/Images/ResourceImagesCache.h"

#include "View/Utility/Text/ResourceCatalogue.h"

#include <QFileInfo>
#include <QImageReader>

#include <initializer_list>
#include <set>

namespace {

// The icons whose active (hovered) picture lies in the folder with "_black"
// appended to its first path component; the second table's icons also have
// a disabled picture in the folder with "_disable" appended.
struct IconFolder
{
    const char* folder;
    const char* files; // blank-separated, each with ".svg"
};

std::set<QString> iconSet(std::initializer_list<IconFolder> folders)
{
    std::set<QString> paths;
    for (const IconFolder& entry : folders) {
        for (const QString& file : QString::fromLatin1(entry.files).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            paths.insert(QLatin1String(entry.folder) + QLatin1Char('/') + file + QStringLiteral(".svg"));
    }
    return paths;
}

const std::set<QString>& iconsWithActivePicture()
{
    static const std::set<QString> paths = iconSet({
        {"side_window_icon", "UnDock Dock Close_S AddDevice SortAscending SortDescending MovePageUP MovePageDown "
                             "AddController CollapseAll ExpandAll"},
        {"top_bar_icon", "Max Reduction Close FileClose Setup Min"},
        {"top_bar_icon/kiosk", "List PulldownArrow FullScreen"},
        {"tool_bar_icon", "NewProjectFile OpenProjectFile Save NewProjectWizard"},
        {"pull_down_menu", "ExportStyle ImportStyle"},
    });
    return paths;
}

const std::set<QString>& iconsWithDisabledPicture()
{
    static const std::set<QString> paths = iconSet({
        {"tool_bar_icon", "Undo Redo SaveStyle AlignLeft AlignRight AlignTop AlignBottom AlignHorizontalCenter "
                          "AlignVerticalCenter DistributeHorizontal DistributeVertically BringToFront BringToForward "
                          "SendBackward SendToBack ZoomOrigin ZoomIn ZoomOut FitToScreen OpenMasterStyle "
                          "ExportControllerFile RunControllerFile RunControllerFileOnSmartphone"},
        {"pull_down_menu", "Repeat Cut Copy Paste CopyFormat PasteFormat Duplicate DuplicateOtherCh Group UnGroup"},
        {"side_window_pull_down_menu_icon", "DeviceCancel DeviceRegister AddPage ControllerDuplicate PageDuplicate "
                                            "DeleteController PageDelete Rename SetAsHome ExportControllerFile "
                                            "ImportControllerFile RunControllerFile RunControllerFileOnSmartphone"},
    });
    return paths;
}

// ":/images/" + first component + suffix + the rest of the path.
QString inVariantFolder(const QString& relative, const char* suffix)
{
    const int slash = relative.indexOf(QLatin1Char('/'));
    return QStringLiteral(":/images/") + relative.left(slash) + QLatin1String(suffix) + relative.mid(slash);
}

} // namespace

ResourceImagesCache::ResourceImagesCache()
{
    ResourceCatalogue::initialize();
}

ResourceImagesCache& ResourceImagesCache::instance()
{
    static ResourceImagesCache cache;
    return cache;
}

bool ResourceImagesCache::modePictures(const QString& path, QString& disabledPath, QString& activePath)
{
    static const QString prefix = QStringLiteral(":/images/");
    if (!path.startsWith(prefix))
        return false;
    const QString relative = path.mid(prefix.size());
    const bool withDisabled = iconsWithDisabledPicture().count(relative) > 0;
    if (!withDisabled && iconsWithActivePicture().count(relative) == 0)
        return false;
    disabledPath = withDisabled ? inVariantFolder(relative, "_disable") : QString();
    activePath = inVariantFolder(relative, "_black");
    return true;
}

QStringList ResourceImagesCache::iconTableKeys()
{
    QStringList keys;
    for (const auto* table : {&iconsWithActivePicture(), &iconsWithDisabledPicture()}) {
        for (const QString& relative : *table)
            keys << QStringLiteral(":/images/") + relative;
    }
    return keys;
}

const QPixmap* ResourceImagesCache::pixmap(const QString& path)
{
    const auto found = m_pixmaps.find(path);
    if (found != m_pixmaps.end())
        return &found->second;
    if (m_missing.count(path) != 0)
        return nullptr;
    // Only the pictures embedded in the program are read here, in this
    // process: they are ours. Every other picture goes to the picture
    // helper (PictureDecoder).
    if (!path.startsWith(QLatin1String(":/"))) {
        m_missing.insert(path);
        return nullptr;
    }
    QImageReader reader(path);
    QImage image;
    const bool read = reader.read(&image);
    QPixmap loaded = read ? QPixmap::fromImage(std::move(image)) : QPixmap();
    if (loaded.isNull()) {
        // A path without a picture is not read again at the next ask; one
        // the memory could not hold is.
        if (!read)
            m_missing.insert(path);
        return nullptr;
    }
    return &m_pixmaps.emplace(path, std::move(loaded)).first->second;
}

const QIcon* ResourceImagesCache::icon(const QString& path)
{
    const auto found = m_icons.find(path);
    if (found != m_icons.end())
        return &found->second;
    // A path without a file would still give a non-null icon that draws
    // nothing; only the program's own pictures are read here.
    if (!path.startsWith(QLatin1String(":/")) || !QFileInfo::exists(path))
        return nullptr;
    QIcon loaded(path);
    if (loaded.isNull())
        return nullptr;
    QString disabledPath;
    QString activePath;
    if (modePictures(path, disabledPath, activePath)) {
        if (!disabledPath.isEmpty())
            loaded.addFile(disabledPath, QSize(), QIcon::Disabled, QIcon::Off);
        loaded.addFile(activePath, QSize(), QIcon::Active, QIcon::Off);
    }
    return &m_icons.emplace(path, loaded).first->second;
}

const QPixmap* ResourceImagesCache::presetPixmap(int number)
{
    return pixmap(QStringLiteral(":/images/widgets/preset/%1.png").arg(number));
}

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <map>
#include <set>

// Pixmaps and icons of the embedded resources, loaded once by resource path
// (a picture through the bounded picture reader) and kept for the run, so
// the returned pointers stay valid; a path without a picture is remembered
// as such. The tool-bar,
// menu, side-window and title-bar icons also get their pictures for the
// disabled and the active (hovered) mode. GUI thread only.
class ResourceImagesCache
{
public:
    static ResourceImagesCache& instance();

    // Null when the path holds no picture.
    const QPixmap* pixmap(const QString& path);
    const QIcon* icon(const QString& path);
    // The preset picture ":/images/widgets/preset/<number>.png", or null.
    const QPixmap* presetPixmap(int number);

    // The extra mode pictures of an icon path: whether the icon table knows
    // the path and, if so, its disabled picture (empty when it has none) and
    // its active picture.
    static bool modePictures(const QString& path, QString& disabledPath, QString& activePath);
    // Every path of the icon table.
    static QStringList iconTableKeys();

private:
    ResourceImagesCache();

    std::map<QString, QPixmap> m_pixmaps;
    std::set<QString> m_missing;
    std::map<QString, QIcon> m_icons;
};

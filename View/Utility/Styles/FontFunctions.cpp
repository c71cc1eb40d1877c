#include "View/Utility/Styles/FontFunctions.h"

#include "View/Utility/Text/ResourceCatalogue.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

#include <cstring>

namespace Common {

namespace {

const char* const substituteFamily = "Noto Sans CJK JP Regular";

std::string fontToString(const QFont& font)
{
    return font.toString().toStdString();
}

QFont fontFromDescription(const std::string& description)
{
    // An empty description (a widget without a font of its own) is the
    // default font; Qt would warn on every such widget before giving it.
    QFont font;
    if (!description.empty())
        font.fromString(QString::fromStdString(description));
    return font;
}

// QFontDatabase::hasFamily lists every family and resolves the name through
// the system's font aliases on each call; with several fonts checked per
// widget that was most of the cost of building a large page. The answers are
// kept until the application's fonts change (without an application object
// nothing tells of a change, so nothing is kept).
bool hasFamily(const QString& family)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    static bool watching = false;
    QMutexLocker lock(&mutex);
    if (!watching && qGuiApp) {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
            QMutexLocker cleared(&mutex);
            known.clear();
        });
        watching = true;
    }
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return found.value();
    const bool has = QFontDatabase().hasFamily(family);
    if (watching)
        known.insert(family, has);
    return has;
}

QString fallbackWhenKnown(const QString& preferred)
{
    return hasFamily(preferred) ? preferred : QStringLiteral("Noto Sans");
}

QString registerApplicationFont()
{
    ResourceCatalogue::initialize();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NotoSans-Regular.ttf"));
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

std::string normalizeFontString(const std::string& description)
{
    QFont font = fontFromDescription(description);
    const std::string family = font.family().toStdString();
    for (const FontFamilyEntry& entry : fontFamilyTable()) {
        if (family != entry.family)
            continue;
        if (std::strlen(entry.bold) == 0)
            font.setWeight(QFont::Normal);
        if (std::strlen(entry.italic) == 0)
            font.setStyle(QFont::StyleNormal);
        return fontToString(font);
    }
    font.setFamily(QString::fromLatin1(substituteFamily));
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return fontToString(font);
}

std::string fontWithFamilyFallback(const std::string& description, const QString& fallback)
{
    QFont font = fontFromDescription(description);
    // An empty description names no family: it stands for the default font,
    // whose family is often a system alias ("Sans Serif") that the font
    // database does not list. Rather than the fallback for a missing family
    // (a monospaced one for scales and values), such a widget gets the
    // kiosk's own embedded font.
    if (description.empty() && qGuiApp) {
        const QString own = applicationFontFamily();
        if (!own.isEmpty()) {
            font.setFamily(own);
            return fontToString(font);
        }
    }
    if (hasFamily(font.family()))
        return description;
    font.setFamily(fallback);
    return fontToString(font);
}

std::string fontWithFallback(const std::string& description)
{
    return fontWithFamilyFallback(description, fallbackWhenKnown(QString::fromLatin1(substituteFamily)));
}

std::string monoFontWithFallback(const std::string& description)
{
    return fontWithFamilyFallback(description, fallbackWhenKnown(QStringLiteral("Noto Sans Mono")));
}

QString applicationFontFamily()
{
    static const QString family = registerApplicationFont();
    return family;
}

void setApplicationFont(QWidget* widget, int pointSize)
{
    if (!widget)
        return;
    const QString family = applicationFontFamily();
    QFont font = widget->font();
    if (!family.isEmpty())
        font.setFamily(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    if (pointSize > 0 || !family.isEmpty())
        widget->setFont(font);
}

void applyApplicationFontToChildren(QWidget* widget)
{
    if (!widget)
        return;
    setApplicationFont(widget, 9);
    for (QWidget* child : widget->findChildren<QWidget*>())
        setApplicationFont(child, 9);
}

} // namespace Common

/*
 * Keeps a list of recently used files, pinned ones first and then the latest used, and mirrors its
 * first kShownLimit entries into a QStandardItemModel. deserialize() and serialize() convert the
 * list from and to one line of quoted, comma-separated fields, three per file. The editing methods
 * find an entry by absolute path, change m_entries, sort where the order may have moved and finish
 * in changed(), which redraws the view and then notifies the m_changed callback.
 */
#include "View/Documents/CRecentFilesModel.h"

#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Text/PlainText.h"
#include "View/Utility/Text/TextBuilders.h"

#include <QDir>
#include <QStandardItemModel>

#include <algorithm>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kPinnedRole = Qt::UserRole + 1;
constexpr int kLastUseRole = Qt::UserRole + 2;

QString escaped(QString field)
{
    // Backslashes go first; done later, this step would double the ones added for quotes and
    // commas. A name a,b comes out as a\,b.
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    field.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    field.replace(QLatin1Char(','), QStringLiteral("\\,"));
    return field;
}

QString absolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

QIcon fileIcon(bool pinned)
{
    const QIcon* icon = ResourceImagesCache::instance().icon(
        pinned ? QStringLiteral(":/images/file_icon/QZC_kiosk_file_fix_icon.svg")
               : QStringLiteral(":/images/file_icon/QZC_kiosk_file_icon.svg"));
    return icon ? *icon : QIcon();
}

} // namespace

CRecentFilesModel::CRecentFilesModel(QStandardItemModel* itemModel) : m_itemModel(itemModel) {}

CRecentFilesModel::~CRecentFilesModel() = default;

// Scans once, character by character: a backslash makes the next character literal, and a comma
// without one ends the field, even between quotes. So "a\,b","true" gives the two fields a,b and
// true.
QStringList CRecentFilesModel::splitFields(const QString& text)
{
    QStringList parts;
    QString part;
    bool quotedStart = false;
    bool escapeNext = false;
    bool quoteClosed = false;
    auto finish = [&] {
        // A part between quotes loses them; any other part stays as it is.
        if (quotedStart && quoteClosed)
            parts << part;
        else
            parts << (quotedStart ? QStringLiteral("\"") + part : part);
        part.clear();
        quotedStart = quoteClosed = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (escapeNext) {
            part += c;
            escapeNext = false;
        } else if (c == QLatin1Char('\\')) {
            escapeNext = true;
        } else if (c == QLatin1Char(',')) {
            finish();
        } else if (c == QLatin1Char('"') && part.isEmpty() && !quotedStart) {
            quotedStart = true;
        } else if (c == QLatin1Char('"') && quotedStart
                   && (i + 1 == text.size() || text.at(i + 1) == QLatin1Char(','))) {
            quoteClosed = true;
        } else {
            if (quoteClosed) {
                part += QLatin1Char('"');
                quoteClosed = false;
            }
            part += c;
        }
    }
    finish();
    return parts;
}

bool CRecentFilesModel::deserialize(const QString& text)
{
    const QStringList parts = splitFields(text);
    m_entries.clear();
    // Fields left over after the last full triple are dropped: seven fields give two entries.
    for (int i = 0; i + 2 < parts.size(); i += 3) {
        auto entry = std::make_unique<UseFile>();
        entry->file = QFileInfo(parts[i]);
        entry->pinned = parts[i + 1] == QLatin1String("true");
        entry->lastUse = QDateTime::fromString(parts[i + 2], Qt::ISODate);
        m_entries.push_back(std::move(entry));
    }
    if (m_entries.empty())
        return false;
    sort();
    updateView();
    return true;
}

QString CRecentFilesModel::serialize() const
{
    QStringList entries;
    // The entries are in display order, so the cut falls at the end, where the least recently used
    // unpinned files stand.
    const std::size_t shown = std::min<std::size_t>(m_entries.size(), kShownLimit);
    for (std::size_t i = 0; i < shown; ++i) {
        const UseFile& entry = *m_entries[i];
        // One arg() call with three texts fills the places in a single pass, so a %1 or %2 inside
        // a file name stays as it is.
        entries << QStringLiteral("\"%1\",\"%2\",\"%3\"")
                       .arg(escaped(QDir::fromNativeSeparators(entry.file.filePath())),
                            entry.pinned ? QStringLiteral("true") : QStringLiteral("false"),
                            entry.lastUse.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    return entries.join(QLatin1Char(','));
}

int CRecentFilesModel::indexOf(const QString& path) const
{
    // Both sides are made absolute, so a relative and an absolute spelling of one path meet;
    // letter case still counts.
    const QString wanted = absolutePath(path);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->file.absoluteFilePath() == wanted)
            return static_cast<int>(i);
    return -1;
}

bool CRecentFilesModel::addFile(const QString& path)
{
    const int index = indexOf(path);
    if (index < 0) {
        auto entry = std::make_unique<UseFile>();
        entry->file = QFileInfo(path);
        entry->lastUse = QDateTime::currentDateTime();
        m_entries.push_back(std::move(entry));
    } else {
        // A file already listed gets a new time instead of a second entry, and keeps its pin.
        m_entries[static_cast<std::size_t>(index)]->lastUse = QDateTime::currentDateTime();
    }
    sort();
    return changed();
}

void CRecentFilesModel::removeFile(const QString& path)
{
    const int index = indexOf(path);
    // Pinned files stay until they are unpinned; changed() runs even when nothing was removed.
    if (index >= 0 && !m_entries[static_cast<std::size_t>(index)]->pinned)
        m_entries.erase(m_entries.begin() + index);
    changed();
}

bool CRecentFilesModel::isPinned(const QString& path) const
{
    const int index = indexOf(path);
    return index >= 0 && m_entries[static_cast<std::size_t>(index)]->pinned;
}

bool CRecentFilesModel::setPinned(const QString& path, int change)
{
    const int index = indexOf(path);
    if (index >= 0) {
        UseFile& entry = *m_entries[static_cast<std::size_t>(index)];
        // Negative flips the pin, 0 clears it, positive sets it.
        entry.pinned = change < 0 ? !entry.pinned : change > 0;
        sort();
    }
    return changed();
}

bool CRecentFilesModel::togglePinned(const QString& path)
{
    return setPinned(path, -1);
}

bool CRecentFilesModel::pin(const QString& path)
{
    return setPinned(path, 1);
}

bool CRecentFilesModel::unpin(const QString& path)
{
    return setPinned(path, 0);
}

void CRecentFilesModel::sort()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
        if (a->pinned != b->pinned)
            return a->pinned;
        return a->lastUse > b->lastUse;
    });
}

bool CRecentFilesModel::changed()
{
    // The view is refreshed before the callback, so the callback finds it up to date. The result
    // tells whether the view has rows, not whether the list changed.
    const bool shown = updateView();
    if (m_changed)
        m_changed();
    return shown;
}

bool CRecentFilesModel::updateView()
{
    // Works without an item model too: the list is kept and false is returned.
    if (!m_itemModel)
        return false;
    m_itemModel->clear();
    const std::size_t shown = std::min<std::size_t>(m_entries.size(), kShownLimit);
    for (std::size_t i = 0; i < shown; ++i) {
        const UseFile& entry = *m_entries[i];
        auto* item = new QStandardItem(fileIcon(entry.pinned), Common::elideText(entry.file.fileName(), 12, 4));
        // Any folder or file name may look like rich text: the path shows
        // as typed.
        item->setToolTip(Common::plainToolTip(entry.file.absoluteFilePath()));
        // The item's text is shortened, so the path has to travel in a role of its own.
        item->setData(entry.file.filePath(), kPathRole);
        item->setData(entry.pinned, kPinnedRole);
        item->setData(entry.lastUse, kLastUseRole);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_itemModel->appendRow(item);
    }
    return m_itemModel->rowCount() > 0;
}

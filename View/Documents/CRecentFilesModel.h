#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QStandardItemModel;

// The recently used documents of the start page: pinned entries first, then
// by last use, newest first; at most kShownLimit are shown and stored. The
// stored text is a comma-separated list of quoted triples (path, pinned,
// last use); a backslash escapes any backslash, quote or comma inside a
// field, so no path can shift the fields that follow. GUI thread.
class CRecentFilesModel
{
public:
    static constexpr int kShownLimit = 100;

    struct UseFile
    {
        virtual ~UseFile() = default;
        QFileInfo file;
        bool pinned = false;
        QDateTime lastUse;
    };

    explicit CRecentFilesModel(QStandardItemModel* itemModel);
    virtual ~CRecentFilesModel();

    bool deserialize(const QString& text);
    QString serialize() const;
    bool addFile(const QString& path);
    void removeFile(const QString& path);
    int indexOf(const QString& path) const;
    bool isPinned(const QString& path) const;
    bool togglePinned(const QString& path);
    bool pin(const QString& path);
    bool unpin(const QString& path);
    bool updateView();
    // Called after every change by add, remove or pin (not by deserialize),
    // so that the list can be stored at once.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    int count() const { return static_cast<int>(m_entries.size()); }
    const UseFile& entry(int index) const { return *m_entries[static_cast<std::size_t>(index)]; }

    // The three fields of the stored text, split at unescaped commas with
    // quotes and escapes removed.
    static QStringList splitFields(const QString& text);

private:
    bool setPinned(const QString& path, int change);
    void sort();

    bool changed();

    QStandardItemModel* m_itemModel;
    std::vector<std::unique_ptr<UseFile>> m_entries;
    std::function<void()> m_changed;
};

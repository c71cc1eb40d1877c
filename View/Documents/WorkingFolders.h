#pragma once

#include "Platform/FileDescriptor.h"

#include <filesystem>
#include <memory>
#include <string>

// The working folders through which running instances of the program tell
// each other which document they have open. Every instance with an open
// document owns one folder directly under a per-user root (mode 0700),
// named by a fresh UUID in braces and holding "lock.txt": the document path
// and the process id, one per line. The instance holds an exclusive advisory
// lock on that file for as long as the folder is its own, so liveness never
// depends on process ids or names: a folder whose lock can be taken belongs
// to an instance that has ended (a stale folder). GUI thread.
class WorkingFolders
{
public:
    // The per-user root: the runtime folder of the user (else the temporary
    // folder) + "/Korvan/DODazevuv".
    static std::filesystem::path defaultRoot();

    explicit WorkingFolders(std::filesystem::path root = defaultRoot());
    WorkingFolders(const WorkingFolders&) = delete;
    WorkingFolders& operator=(const WorkingFolders&) = delete;
    // Releases the lock; the folder stays until removeOwn() or another
    // instance finds it stale.
    ~WorkingFolders();

    const std::filesystem::path& root() const { return m_root; }
    // This instance's folder name; empty when it has none.
    const std::string& ownName() const { return m_ownName; }

    // True when a live folder of another instance names the same document
    // (paths compared in canonical form). Every stale folder met on the way
    // loses its lock file and, when nothing else is left in it, the folder
    // itself; document files in it are never deleted.
    bool isInUse(const std::string& documentPath);

    // Makes a new locked folder for the document and only then removes the
    // previous one, so the document is never unmarked in between. False when
    // no folder could be made; the previous folder then stays.
    bool replaceOwn(const std::string& documentPath);
    // Removes this instance's folder: its document files, its lock file and
    // then the folder when it is empty.
    void removeOwn();

    // Deletes the plain files of the folder that end in ".qzcpj" or ".kqzc"
    // (symbolic links and hidden files left alone); failures are ignored.
    static void deleteDocumentFiles(const std::filesystem::path& folder);

    // The lock file's name inside a working folder.
    static constexpr const char* kLockFileName = "lock.txt";

private:
    enum class Liveness { Live, Stale, Unknown };

    // Creates the root with mode 0700 and checks that it is a folder of this
    // user and no symbolic link.
    bool prepareRoot() const;
    // Whether another instance holds the folder's lock; for a live folder
    // the document path written in it.
    static Liveness probe(const std::filesystem::path& folder, std::string& documentPath);
    static void removeStale(const std::filesystem::path& folder);
    // A new locked folder for the document; its name and lock, or none.
    bool createLocked(const std::string& documentPath, std::string& name,
                      std::unique_ptr<Platform::FileDescriptor>& lock) const;

    std::filesystem::path m_root;
    std::string m_ownName;
    std::unique_ptr<Platform::FileDescriptor> m_lock;
};

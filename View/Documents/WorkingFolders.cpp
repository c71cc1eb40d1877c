/*
 * Marks the open document for other processes with a folder whose lock file stays locked, and
 * learns from such locks which documents are open elsewhere. replaceOwn() has createLocked()
 * prepare the root, make a folder and publish its lock file by renaming, then drops the old folder
 * through removeOwn(). isInUse() walks the same root, classifies the other folders with probe()
 * and clears stale ones. m_ownName and m_lock are set and cleared together, so an empty name means
 * that nothing is held.
 */
#include "View/Documents/WorkingFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kFolderAttempts = 9;
// A lock file is two short lines; anything longer is not read further.
constexpr std::size_t kLockFileLimit = 64 * 1024;
// A folder that so far holds only this name makes probe() fail to open the lock file and answer
// Unknown, so other instances neither match nor remove it.
constexpr const char* kNewLockFileName = ".lock.txt.new";

int flockRetrying(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Creates the folder with mode 0700 unless it exists; then it must be a
// folder (not a link) of this user, and loses any group or other access.
bool ensurePrivateFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    // Mode 0755 gives 0755 & 077 = 055, so chmod() is needed; 0700 gives 0 and is left as it is.
    return (status.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

// A document that does not exist can still be compared: weakly_canonical() resolves links in the
// part that exists and tidies the rest. If that fails, the path is only tidied as text, so /a/../b
// becomes /b.
std::string canonicalForm(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return path;
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : canonical).string();
}

bool isPlainFolder(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::directory;
}

// The limit is checked before a read, so the text can pass it by at most 4095 bytes. Without a
// newline find() gives npos and the whole text is returned; an empty file gives an empty string.
std::string firstLine(int fd)
{
    std::string text;
    char buffer[4096];
    while (text.size() < kLockFileLimit) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.find('\n') != std::string::npos)
            break;
    }
    return text.substr(0, text.find('\n'));
}

// write() may take only part of the text, so the rest is offered again; a count of 0 is a failure,
// or the loop might never end.
bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace

fs::path WorkingFolders::defaultRoot()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return fs::path(base.toStdString()) / "Korvan" / "DODazevuv";
}

WorkingFolders::WorkingFolders(fs::path root) : m_root(std::move(root)) {}

WorkingFolders::~WorkingFolders() = default;

bool WorkingFolders::prepareRoot() const
{
    const fs::path parent = m_root.parent_path();
    std::error_code error;
    if (!fs::is_directory(parent.parent_path(), error))
        return false;
    return ensurePrivateFolder(parent) && ensurePrivateFolder(m_root);
}

WorkingFolders::Liveness WorkingFolders::probe(const fs::path& folder, std::string& documentPath)
{
    const fs::path lockFile = folder / kLockFileName;
    Platform::FileDescriptor lock(Platform::FileDescriptor::openRetrying(lockFile.c_str(), O_RDONLY | O_NOFOLLOW));
    if (lock.get() < 0)
        return Liveness::Unknown;
    // A shared lock conflicts with the owner's exclusive one but not with other probes, so two
    // instances looking at once do not take each other for a live owner.
    if (flockRetrying(lock.get(), LOCK_SH | LOCK_NB) == 0)
        return Liveness::Stale;
    if (errno != EWOULDBLOCK)
        return Liveness::Unknown;
    documentPath = firstLine(lock.get());
    return Liveness::Live;
}

void WorkingFolders::removeStale(const fs::path& folder)
{
    std::error_code error;
    fs::remove(folder / kLockFileName, error);
    // Left in place while anything (a document copy) remains in it.
    ::rmdir(folder.c_str());
}

bool WorkingFolders::isInUse(const std::string& documentPath)
{
    std::error_code error;
    if (!fs::is_directory(m_root, error))
        return false;
    const std::string target = canonicalForm(documentPath);
    bool inUse = false;
    for (fs::directory_iterator it(m_root, error), end; !error && it != end; it.increment(error)) {
        // flock() locks belong to the open file, not to the process: probing the own folder would
        // find it live and report the own document as in use.
        if (it->path().filename() == m_ownName || !isPlainFolder(*it))
            continue;
        std::string named;
        switch (probe(it->path(), named)) {
        case Liveness::Stale:
            removeStale(it->path());
            break;
        case Liveness::Live:
            // The walk goes on after a match so that the remaining stale folders are cleared too.
            if (canonicalForm(named) == target)
                inUse = true;
            break;
        case Liveness::Unknown:
            break;
        }
    }
    return inUse;
}

bool WorkingFolders::createLocked(const std::string& documentPath, std::string& name,
                                  std::unique_ptr<Platform::FileDescriptor>& lock) const
{
    if (!prepareRoot())
        return false;
    bool made = false;
    for (int attempt = 0; attempt < kFolderAttempts && !made; ++attempt) {
        name = QUuid::createUuid().toString().toStdString();
        made = ::mkdir((m_root / name).c_str(), 0700) == 0;
    }
    if (!made)
        return false;
    const fs::path folder = m_root / name;
    const fs::path newLock = folder / kNewLockFileName;
    // Written and locked under another name first, so no other instance
    // ever sees an unlocked lock file of a live folder.
    auto file = std::make_unique<Platform::FileDescriptor>(Platform::FileDescriptor::openRetrying(
        newLock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    const std::string content = documentPath + "\n" + std::to_string(::getpid()) + "\n";
    // The order matters: lock, write, then rename. The lock belongs to the open file and so
    // survives the rename; the first step that fails skips the rest.
    const bool written = file->get() >= 0 && flockRetrying(file->get(), LOCK_EX | LOCK_NB) == 0
                         && writeAll(file->get(), content)
                         && ::rename(newLock.c_str(), (folder / kLockFileName).c_str()) == 0;
    if (!written) {
        ::unlink(newLock.c_str());
        ::rmdir(folder.c_str());
        return false;
    }
    lock = std::move(file);
    return true;
}

bool WorkingFolders::replaceOwn(const std::string& documentPath)
{
    if (documentPath.empty())
        return false;
    std::string name;
    std::unique_ptr<Platform::FileDescriptor> lock;
    if (!createLocked(documentPath, name, lock))
        return false;
    // removeOwn() works on m_ownName and m_lock, so the new values are stored only afterwards;
    // stored earlier, the new folder would be the one removed.
    removeOwn();
    m_ownName = std::move(name);
    m_lock = std::move(lock);
    return true;
}

void WorkingFolders::removeOwn()
{
    if (m_ownName.empty())
        return;
    const fs::path folder = m_root / m_ownName;
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        deleteDocumentFiles(folder);
        fs::remove(folder / kLockFileName, error);
        ::rmdir(folder.c_str());
    }
    // The lock goes only after its file: a live folder is never seen unlocked.
    m_lock.reset();
    m_ownName.clear();
}

void WorkingFolders::deleteDocumentFiles(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string extension = it->path().extension().string();
        std::error_code statusError;
        if (name.empty() || name.front() == '.' || it->symlink_status(statusError).type() != fs::file_type::regular)
            continue;
        // Only the last suffix counts: plan.qzcpj is deleted, while plan.qzcpj.bak has the
        // extension .bak and stays.
        if (extension == ".qzcpj" || extension == ".kqzc") {
            // A separate error code keeps a failed removal from ending the loop, which stops once
            // error is set.
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

#include "Pictures/PictureLimits.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace Common {

namespace {

// A file of the file system: opened without waiting (a FIFO's open would
// wait for a writer) and read only when it is a plain file (a device or a
// FIFO may never end).
PictureCheck readPlainFile(const QString& path, QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return PictureCheck::Unreadable;
    PictureCheck check = PictureCheck::Unreadable;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        if (status.st_size >= maximumPictureBytes) {
            check = PictureCheck::TooLarge;
        } else {
            QFile file;
            try {
                if (file.open(fd, QIODevice::ReadOnly))
                    bytes = file.read(maximumPictureBytes);
                check = bytes.isEmpty() ? PictureCheck::Unreadable : PictureCheck::Ok;
            } catch (const std::bad_alloc&) {
                check = PictureCheck::NoMemory;
            }
        }
    }
    ::close(fd);
    return check;
}

} // namespace

PictureCheck readPictureFileBytes(const QString& path, QByteArray& bytes)
{
    if (!path.startsWith(QLatin1String(":/")))
        return readPlainFile(path, bytes);
    // One of our own resources.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureCheck::Unreadable;
    if (file.size() >= maximumPictureBytes)
        return PictureCheck::TooLarge;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        return PictureCheck::NoMemory;
    }
    return bytes.isEmpty() ? PictureCheck::Unreadable : PictureCheck::Ok;
}

} // namespace Common

// dodazevuvPictureHelper: decodes the pictures of a controller file apart
// from the kiosk. The kiosk starts it with pipes on its standard input and
// output, writes requests (Pictures::PictureWire) and reads back pixels;
// a crash, a hang or a memory bomb in an image library ends only this
// process, which the kiosk then replaces. It warms up (every reader and
// table it needs is loaded), confines itself (Confinement) and only then
// reads the first request. It ends with 0 at the end of its input.

#include "PictureHelper/Confinement.h"
#include "Pictures/BlockingStreams.h"
#include "Pictures/Decoding/UntrustedPicture.h"
#include "Pictures/PictureWire.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <fcntl.h>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

const char* const usage = "Usage: dodazevuvPictureHelper\n"
                          "Decodes pictures for the kiosk: requests on standard input, pixels on standard output.\n"
                          "Started by the kiosk; it is of no use on its own.\n"
                          "  --help, -h            print this and end\n"
                          "  --probe-confinement   confine, then try to open PATH (the next argument), make a\n"
                          "                        socket and a descriptor, and print what each did\n";

// Runs `work` on the one thread of the global thread pool and waits for it.
// The image library splits a large scaling or conversion over that pool
// unless it runs on one of the pool's own threads: run there, it makes no
// thread (and no descriptor for its event dispatcher) once the helper is
// confined. The thread is made while warming up, and never expires.
void onPoolThread(const std::function<void()>& work)
{
    QSemaphore done;
    QThreadPool::globalInstance()->start(QRunnable::create([&work, &done] {
        work();
        done.release();
    }));
    done.acquire();
}

// Every reader the helper uses, loaded (with its plugin and tables) while
// files can still be opened: a small picture written and read back in each
// format.
void warmUp()
{
    QImage sample(8, 8, QImage::Format_RGB32);
    sample.fill(Qt::darkCyan);
    for (const char* format : {"png", "jpeg", "bmp"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.write(sample);
        QImage decoded;
        Common::readPictureBytes(bytes, decoded, QSize(4, 4), Qt::KeepAspectRatio, QRect(0, 0, 2, 2));
        const QImage converted = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        (void)converted;
    }
}

// The answer to one request, and its pixels (packed rows of 32 bits).
Pictures::PictureWire::Answer answer(const Pictures::PictureWire::Request& request, const QByteArray& bytes,
                                     QImage& pixels)
{
    Pictures::PictureWire::Answer made;
    made.id = request.id;
    try {
        QSize declared;
        if (request.kind == Pictures::PictureWire::Kind::DeclaredSize) {
            made.check = Common::readPictureSize(bytes, declared);
        } else {
            made.check =
                Common::readPictureBytes(bytes, pixels, request.shownSize, request.mode, request.part, &declared);
        }
        made.declared = declared;
        if (made.check == Common::PictureCheck::Ok && request.kind == Pictures::PictureWire::Kind::Decode) {
            const bool alpha = pixels.hasAlphaChannel();
            pixels = pixels.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            const QSize expected =
                Pictures::PictureWire::madeSize(declared, request.shownSize, request.mode, request.part);
            if (pixels.isNull() || pixels.size() != expected || pixels.bytesPerLine() != pixels.width() * 4) {
                made.check = pixels.isNull() ? Common::PictureCheck::NoMemory : Common::PictureCheck::Unreadable;
            } else {
                made.alpha = alpha;
                made.size = pixels.size();
                made.pixelBytes = std::uint32_t(pixels.sizeInBytes());
            }
        }
    } catch (const std::bad_alloc&) {
        made.check = Common::PictureCheck::NoMemory;
    }
    if (made.pixelBytes == 0)
        pixels = QImage();
    return made;
}

int serve()
{
    for (;;) {
        char header[Pictures::PictureWire::kRequestHeaderBytes];
        if (!Pictures::BlockingStreams::readExactly(0, header, sizeof header))
            return 0;
        Pictures::PictureWire::Request request;
        if (!Pictures::PictureWire::readRequestHeader(header, request))
            return 1;
        QByteArray bytes;
        try {
            bytes.resize(int(request.byteCount));
        } catch (const std::bad_alloc&) {
            return 1;
        }
        if (!Pictures::BlockingStreams::readExactly(0, bytes.data(), std::size_t(bytes.size())))
            return 1;
        Confinement::allowCpuForOnePicture();
        QImage pixels;
        Pictures::PictureWire::Answer made;
        onPoolThread([&] { made = answer(request, bytes, pixels); });
        bytes = QByteArray();
        const QByteArray out = Pictures::PictureWire::answerHeader(made);
        if (!Pictures::BlockingStreams::writeAll(1, out.constData(), std::size_t(out.size()))
            || (made.pixelBytes > 0
                && !Pictures::BlockingStreams::writeAll(1, reinterpret_cast<const char*>(pixels.constBits()),
                                                        made.pixelBytes)))
            return 1;
    }
}

// What the confined helper can still do, printed on standard output: the
// errno (or "opened") of an open of `path`, of a socket and of a dup.
int probe(const char* path)
{
    const auto said = [](int result) {
        return result >= 0 ? std::string("opened") : std::string(strerrorname_np(errno));
    };
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    const std::string opened = said(file);
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::string socketed = said(sock);
    const int copy = ::dup(0);
    const std::string duplicated = said(copy);
    std::printf("open %s\nsocket %s\ndup %s\n", opened.c_str(), socketed.c_str(), duplicated.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* probePath = nullptr;
    for (int at = 1; at < argc; ++at) {
        const std::string option = argv[at];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (option == "--probe-confinement" && at + 1 < argc) {
            probePath = argv[++at];
            continue;
        }
        std::fprintf(stderr, "dodazevuvPictureHelper: unknown option '%s'\n%s", option.c_str(), usage);
        return 2;
    }
    Confinement::closeInheritedDescriptors();
    // One malloc arena: the threads an image library may start reserve no
    // arena of their own under the address-space limit.
    ::mallopt(M_ARENA_MAX, 1);
    // The image libraries' warnings are not the kiosk's.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        ::dup2(quiet, 2);
        ::close(quiet);
    }
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    onPoolThread(warmUp);
    std::string error;
    std::string skipped;
    if (!Confinement::confine(error, skipped))
        return 3;
    if (probePath)
        return probe(probePath);
    return serve();
}

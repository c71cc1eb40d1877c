// dodazevuvPictureHelper: decodes the pictures of a controller file apart
// from the kiosk. The kiosk starts it with pipes on its standard input and
// output, writes requests (Pictures::PictureWire) and reads back pixels;
// a crash, a hang or a memory bomb in an image library ends only this
// process, which the kiosk then replaces. It gives up its privileges,
// loads no image plugin, warms up on its decoding thread (every reader and
// table it needs is loaded), confines itself (Confinement) and only then reads the first
// request. It ends with 0 at the end of its input, 1 at a malformed
// request, 2 at an unknown option and 3 when it could not confine itself.

#include "PictureHelper/Confinement.h"
#include "PictureHelper/ConfinementProbe.h"
#include "PictureHelper/DecodingThread.h"
#include "PictureHelper/SystemCallFilter.h"
#include "PictureHelper/WarmUpPictures.h"
#include "Pictures/BlockingStreams.h"
#include "Pictures/Decoding/UntrustedPicture.h"
#include "Pictures/PictureWire.h"

#include <QCoreApplication>
#include <QImage>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

const char* const usage = "Usage: dodazevuvPictureHelper\n"
                          "Decodes pictures for the kiosk: requests on standard input, pixels on standard output.\n"
                          "Started by the kiosk; it is of no use on its own.\n"
                          "  --help, -h            print this and end\n"
                          "  --probe-confinement   confine, then try from the decoding thread the calls the\n"
                          "                        filter refuses, against PATH (the next argument) and the\n"
                          "                        parent process, and print what each did\n";

constexpr int cannotConfine = 3;

// A picture whose bytes, declared pixels and answered pixels together pass
// this many bytes leaves the memory it took free in malloc's heap: it is
// given back to the system once the picture is answered, so that an idle
// helper holds about what it held before the picture.
constexpr qint64 giveBackBytes = qint64(16) << 20;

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

// Every reader the helper uses, loaded (with its tables) while files can
// still be opened: each embedded picture read through the real road, its
// size alone, and decoded scaled and cut.
void warmUp()
{
    for (const WarmUpPictures::Picture& sample : WarmUpPictures::all()) {
        Pictures::PictureWire::Request request;
        request.kind = Pictures::PictureWire::Kind::DeclaredSize;
        QImage pixels;
        answer(request, sample.bytes, pixels);
        request.kind = Pictures::PictureWire::Kind::Decode;
        request.shownSize = QSize(4, 4);
        request.mode = Qt::KeepAspectRatio;
        request.part = QRect(0, 0, 2, 2);
        answer(request, sample.bytes, pixels);
    }
}

// Reads requests until the end of its input, each decoded on the decoding
// thread (or, with no filter on this architecture, refused unread).
int serve(DecodingThread& decoding, bool filtered)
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
        QImage pixels;
        Pictures::PictureWire::Answer made;
        made.id = request.id;
        if (filtered) {
            Confinement::allowCpuForOnePicture();
            decoding.run([&] { made = answer(request, bytes, pixels); });
        }
        const bool large =
            qint64(bytes.size()) + qint64(made.declared.width()) * made.declared.height() * 4 + made.pixelBytes
            > giveBackBytes;
        bytes = QByteArray();
        const QByteArray out = Pictures::PictureWire::answerHeader(made);
        if (!Pictures::BlockingStreams::writeAll(1, out.constData(), std::size_t(out.size()))
            || (made.pixelBytes > 0
                && !Pictures::BlockingStreams::writeAll(1, reinterpret_cast<const char*>(pixels.constBits()),
                                                        made.pixelBytes)))
            return 1;
        pixels = QImage();
        if (large)
            ::malloc_trim(0);
    }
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
    Confinement::clearEnvironment();
    Confinement::closeInheritedDescriptors();
    const bool filtered = SystemCallFilter::available();
    if (!filtered)
        std::fputs("dodazevuvPictureHelper: no system-call filter on this architecture: every picture is refused\n",
                   stderr);
    // The image libraries' warnings are not the kiosk's.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        ::dup2(quiet, 2);
        ::close(quiet);
    }
    std::string error;
    if (!Confinement::dropPrivileges(error))
        return cannotConfine;
    // No plugin folder: the helper reads with its own JPEG reader and Qt's
    // built-in PNG and BMP readers, each named by format; no image plugin
    // of the machine is opened, mapped or ever chosen for a picture.
    QCoreApplication::setLibraryPaths({});
    // One malloc arena: a thread an image library may start reserves no
    // arena of its own under the address-space limit.
    ::mallopt(M_ARENA_MAX, 1);
    DecodingThread decoding;
    decoding.run(warmUp);
    std::unique_ptr<ConfinementProbe> probe;
    if (probePath)
        probe = std::make_unique<ConfinementProbe>(probePath);
    if (!Confinement::confine(error))
        return cannotConfine;
    if (probe) {
        decoding.run([&probe] { probe->run(); });
        ConfinementProbe::callOfAnotherAbi();
        return 0;
    }
    return serve(decoding, filtered);
}

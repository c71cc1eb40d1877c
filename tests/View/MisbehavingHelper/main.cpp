// A picture helper for the tests only, never shipped: it speaks the
// helper's protocol, and the picture's bytes tell it how to misbehave.
// "abort", "crash", "hang" (never answers), "grow" (allocates without end,
// then never answers), "malformed" (an answer that is no frame),
// "oversized" (pixels larger than asked), "wrongid" (the answer of another
// request), "short" (ends in the middle of its pixels), "exit-after"
// (answers a green picture, then ends as a helper killed from outside
// between pictures would),
// "nomemory-once:PATH" (NoMemory unless the file PATH exists, which it
// then makes: the picture the next time, whichever helper is asked); any
// other bytes get a green picture of 64 x 64 at the size asked.

#include "Pictures/BlockingStreams.h"
#include "Pictures/PictureWire.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

using Pictures::PictureWire;

bool readExactly(char* into, std::size_t size)
{
    return Pictures::BlockingStreams::readExactly(0, into, size);
}

void writeAll(const char* from, std::size_t size)
{
    if (!Pictures::BlockingStreams::writeAll(1, from, size))
        std::_Exit(1);
}

[[noreturn]] void hang()
{
    for (;;)
        ::pause();
}

void answer(const PictureWire::Request& request, QSize size, bool complete = true)
{
    PictureWire::Answer made;
    made.id = request.id;
    made.check = Common::PictureCheck::Ok;
    made.declared = QSize(64, 64);
    if (request.kind == PictureWire::Kind::Decode) {
        made.size = size;
        made.pixelBytes = std::uint32_t(size.width() * size.height() * 4);
    }
    const QByteArray header = PictureWire::answerHeader(made);
    writeAll(header.constData(), std::size_t(header.size()));
    const std::vector<std::uint32_t> pixels(made.pixelBytes / 4, 0xFF20C040u);
    writeAll(reinterpret_cast<const char*>(pixels.data()), complete ? made.pixelBytes : made.pixelBytes / 2);
}

} // namespace

int main()
{
    // Its own memory is bounded, so that "grow" ends in a hang, not in the
    // machine's memory: 1 GiB beyond what it maps at its start, which under
    // a sanitizer includes the runtime's shadow memory (terabytes, reserved
    // before main), so that a sanitizer's build can still allocate.
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    const rlim_t bound = rlim_t(pages * std::uint64_t(::sysconf(_SC_PAGESIZE))) + (rlim_t(1) << 30);
    const rlimit space{bound, bound};
    ::setrlimit(RLIMIT_AS, &space);
    for (;;) {
        char header[PictureWire::kRequestHeaderBytes];
        if (!readExactly(header, sizeof header))
            return 0;
        PictureWire::Request request;
        if (!PictureWire::readRequestHeader(header, request))
            return 1;
        QByteArray bytes(int(request.byteCount), '\0');
        if (!readExactly(bytes.data(), std::size_t(bytes.size())))
            return 1;
        const QSize made = PictureWire::madeSize(QSize(64, 64), request.shownSize, request.mode, request.part);
        if (bytes == "abort")
            std::abort();
        if (bytes == "crash")
            std::raise(SIGSEGV);
        if (bytes == "hang")
            hang();
        if (bytes == "grow") {
            for (;;) {
                char* block = static_cast<char*>(std::malloc(std::size_t(1) << 20));
                if (!block)
                    hang();
                std::memset(block, 1, std::size_t(1) << 20);
            }
        }
        if (bytes == "malformed") {
            writeAll("this is no answer of a picture helper, at all", 45);
            hang();
        }
        if (bytes == "oversized") {
            answer(request, made * 2);
            continue;
        }
        if (bytes == "wrongid") {
            PictureWire::Request other = request;
            other.id = request.id + 1000;
            answer(other, made);
            continue;
        }
        if (bytes.startsWith("nomemory-once:")) {
            const QByteArray path = bytes.mid(14);
            if (::access(path.constData(), F_OK) != 0) {
                ::close(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
                PictureWire::Answer made;
                made.id = request.id;
                made.check = Common::PictureCheck::NoMemory;
                const QByteArray out = PictureWire::answerHeader(made);
                writeAll(out.constData(), std::size_t(out.size()));
                continue;
            }
        }
        if (bytes == "short") {
            answer(request, made, false);
            return 0;
        }
        if (bytes == "exit-after") {
            answer(request, made);
            return 0;
        }
        answer(request, made);
    }
}

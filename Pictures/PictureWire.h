#pragma once

#include "Pictures/PictureLimits.h"

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>

namespace Pictures {

// The frames the kiosk and its picture helper exchange over the helper's
// standard input and output, in little-endian order. A request is a
// fixed header (kRequestHeaderBytes) and the picture's bytes; an answer a
// fixed header (kAnswerHeaderBytes) and the pixels, packed rows of 32-bit
// pixels (ARGB32 premultiplied, or RGB32 for an opaque picture), as a
// pixmap takes them. Whoever reads a frame trusts none of it: every field
// is checked here, and the kiosk checks an answer against its request.
class PictureWire
{
public:
    enum class Kind : std::uint8_t { Decode = 0, DeclaredSize = 1 };

    struct Request
    {
        std::uint64_t id = 0;
        Kind kind = Kind::Decode;
        QSize shownSize;
        Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio;
        QRect part;
        // The picture's bytes (the header says how many follow).
        std::uint32_t byteCount = 0;
    };

    struct Answer
    {
        std::uint64_t id = 0;
        Common::PictureCheck check = Common::PictureCheck::Unreadable;
        QSize declared;
        // The pixels' size (empty without pixels) and kind.
        QSize size;
        bool alpha = false;
        // The pixels' bytes (the header says how many follow).
        std::uint32_t pixelBytes = 0;
    };

    static constexpr std::size_t kRequestHeaderBytes = 44;
    static constexpr std::size_t kAnswerHeaderBytes = 36;

    static QByteArray requestHeader(const Request& request);
    // False for a header that is not a request's or carries a field out of
    // its range (a kind, a mode, a size, more bytes than a picture may
    // have).
    static bool readRequestHeader(const char* header, Request& request);

    static QByteArray answerHeader(const Answer& answer);
    // False for a header that is not an answer's or carries a field out of
    // its range (a check, a size past the limits, pixel bytes that are not
    // exactly its size's).
    static bool readAnswerHeader(const char* header, Answer& answer);

    // The size of the picture a decode of a picture declaring `declared`
    // comes out at: scaled as QSize::scaled(shownSize, mode) would (its
    // own size without a valid shown size), and cut to `part` (in the
    // pixels of that size) when there is one. Empty when the part misses
    // it.
    static QSize madeSize(const QSize& declared, const QSize& shownSize, Qt::AspectRatioMode mode, const QRect& part);
};

} // namespace Pictures

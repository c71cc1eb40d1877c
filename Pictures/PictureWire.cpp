/*
 * Packs and unpacks the fixed headers of picture requests and answers, and works out the size a
 * decode comes out at. Each header is written field by field through Writer and read back in the
 * same order through Reader, so the two sides of a pair change together, along with the byte count
 * in the class. The readers fill the caller's struct as they go and may leave it partly filled
 * when they return false. The picture bytes and the pixels themselves do not pass through here.
 */
#include "Pictures/PictureWire.h"

#include <QtEndian>

#include <cstring>

namespace Pictures {

namespace {

// Sent low byte first, so the stream starts with 50 49 43 51, the letters PICQ in reading order.
constexpr std::uint32_t requestMagic = 0x51434950; // "PICQ"
constexpr std::uint32_t answerMagic = 0x41434950;  // "PICA"

// Fills a zeroed buffer of a size fixed at construction and checks no bounds, so the field widths
// written must add up to that size.
class Writer
{
public:
    explicit Writer(std::size_t size) : m_bytes(int(size), '\0') {}
    void u8(std::uint8_t value) { m_bytes[m_at++] = char(value); }
    void u32(std::uint32_t value)
    {
        qToLittleEndian(value, m_bytes.data() + m_at);
        m_at += 4;
    }
    void i32(std::int32_t value) { u32(std::uint32_t(value)); }
    void u64(std::uint64_t value)
    {
        qToLittleEndian(value, m_bytes.data() + m_at);
        m_at += 8;
    }
    QByteArray take() { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_at = 0;
};

// Walks a raw header without knowing its length: the caller must hold every byte that the reads
// add up to.
class Reader
{
public:
    explicit Reader(const char* bytes) : m_bytes(bytes) {}
    std::uint8_t u8() { return std::uint8_t(m_bytes[m_at++]); }
    std::uint32_t u32()
    {
        const auto value = qFromLittleEndian<std::uint32_t>(m_bytes + m_at);
        m_at += 4;
        return value;
    }
    std::int32_t i32() { return std::int32_t(u32()); }
    std::uint64_t u64()
    {
        const auto value = qFromLittleEndian<std::uint64_t>(m_bytes + m_at);
        m_at += 8;
        return value;
    }

private:
    const char* m_bytes;
    std::size_t m_at = 0;
};

// The area is checked besides the sides, in 64 bits: 16384 x 4096 just fits at 67108864 pixels,
// while 16384 x 16384 passes the side limits and fails here.
bool withinLimits(const QSize& size)
{
    return size.width() >= 0 && size.height() >= 0 && size.width() <= Common::maximumPictureSide
        && size.height() <= Common::maximumPictureSide
        && qint64(size.width()) * size.height() <= Common::maximumPicturePixels;
}

// A size a request may ask for: none (negative sides, as QSize() has), or
// sides up to the limits of the pictures' bytes' count.
bool askable(const QSize& size)
{
    return (size.width() == -1 && size.height() == -1)
        || (size.width() >= 0 && size.height() >= 0 && size.width() <= (1 << 24) && size.height() <= (1 << 24));
}

} // namespace

QByteArray PictureWire::requestHeader(const Request& request)
{
    // 4 + 8 + 4 x 1 + 6 x 4 + 4 = 44 bytes; the two zero bytes round the single-byte fields up to
    // a multiple of four.
    Writer out(kRequestHeaderBytes);
    out.u32(requestMagic);
    out.u64(request.id);
    out.u8(std::uint8_t(request.kind));
    out.u8(std::uint8_t(request.mode));
    out.u8(0);
    out.u8(0);
    out.i32(request.shownSize.width());
    out.i32(request.shownSize.height());
    out.i32(request.part.x());
    out.i32(request.part.y());
    out.i32(request.part.width());
    out.i32(request.part.height());
    out.u32(request.byteCount);
    return out.take();
}

bool PictureWire::readRequestHeader(const char* header, Request& request)
{
    Reader in(header);
    if (in.u32() != requestMagic)
        return false;
    request.id = in.u64();
    const std::uint8_t kind = in.u8();
    const std::uint8_t mode = in.u8();
    in.u8();
    in.u8();
    if (kind > std::uint8_t(Kind::DeclaredSize) || mode > std::uint8_t(Qt::KeepAspectRatioByExpanding))
        return false;
    request.kind = Kind(kind);
    request.mode = Qt::AspectRatioMode(mode);
    const std::int32_t shownWidth = in.i32();
    const std::int32_t shownHeight = in.i32();
    request.shownSize = QSize(shownWidth, shownHeight);
    const std::int32_t x = in.i32();
    const std::int32_t y = in.i32();
    const std::int32_t width = in.i32();
    const std::int32_t height = in.i32();
    request.byteCount = in.u32();
    if (!askable(request.shownSize) || x < 0 || y < 0 || width < 0 || height < 0 || x > (1 << 24) || y > (1 << 24)
        || width > (1 << 24) || height > (1 << 24))
        return false;
    request.part = QRect(x, y, width, height);
    return request.byteCount > 0 && qint64(request.byteCount) < Common::maximumPictureBytes;
}

QByteArray PictureWire::answerHeader(const Answer& answer)
{
    Writer out(kAnswerHeaderBytes);
    out.u32(answerMagic);
    out.u64(answer.id);
    out.u8(std::uint8_t(answer.check));
    out.u8(answer.alpha ? 1 : 0);
    out.u8(0);
    out.u8(0);
    out.i32(answer.declared.width());
    out.i32(answer.declared.height());
    out.i32(answer.size.width());
    out.i32(answer.size.height());
    out.u32(answer.pixelBytes);
    return out.take();
}

bool PictureWire::readAnswerHeader(const char* header, Answer& answer)
{
    Reader in(header);
    if (in.u32() != answerMagic)
        return false;
    answer.id = in.u64();
    const std::uint8_t check = in.u8();
    const std::uint8_t alpha = in.u8();
    in.u8();
    in.u8();
    // NoMemory is the last check accepted, so an answer carrying Unavailable is refused.
    if (check > std::uint8_t(Common::PictureCheck::NoMemory) || alpha > 1)
        return false;
    answer.check = Common::PictureCheck(check);
    answer.alpha = alpha == 1;
    const std::int32_t declaredWidth = in.i32();
    const std::int32_t declaredHeight = in.i32();
    const std::int32_t width = in.i32();
    const std::int32_t height = in.i32();
    answer.declared = QSize(declaredWidth, declaredHeight);
    answer.size = QSize(width, height);
    answer.pixelBytes = in.u32();
    // A declared size may be past the limits (that is why it was refused);
    // an answer without pixels has no size (QSize()).
    if (!(answer.declared == QSize() || (declaredWidth >= 0 && declaredHeight >= 0)))
        return false;
    if (answer.size == QSize())
        return answer.pixelBytes == 0;
    // Four bytes a pixel: 100 x 50 needs exactly 20000. The largest size allowed gives 268435456
    // bytes, which still fits the 32-bit field.
    return withinLimits(answer.size)
        && qint64(answer.pixelBytes) == qint64(answer.size.width()) * answer.size.height() * 4;
}

QSize PictureWire::madeSize(const QSize& declared, const QSize& shownSize, Qt::AspectRatioMode mode, const QRect& part)
{
    if (declared.isEmpty())
        return QSize();
    // Integer scaling can bring a thin side down to 0: 1000 x 10 kept in ratio within 50 x 50
    // gives 50 x 0, raised here to 50 x 1.
    const QSize scaled = shownSize.isValid() && !shownSize.isEmpty()
                             ? declared.scaled(shownSize, mode).expandedTo(QSize(1, 1))
                             : declared;
    const QRect whole(QPoint(0, 0), scaled);
    // 800 x 600 kept in ratio within 400 x 400 is 400 x 300; a part at x 350, y 0 of 100 x 100
    // then leaves 50 x 100.
    return (part.isEmpty() ? whole : part & whole).size();
}

} // namespace Pictures

#include "Pictures/Decoding/UntrustedPicture.h"

#include "Pictures/Decoding/BmpPixels.h"
#include "Pictures/Decoding/JpegScans.h"
#include "Pictures/Decoding/PngCriticalChunks.h"

#include <QBuffer>
#include <QImageReader>
#include <QtGlobal>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <optional>

namespace Common {

namespace {

constexpr qint64 bytesPerPixel = 4;

qint64 areaOf(const QSize& size)
{
    return qint64(std::max(0, size.width())) * qint64(std::max(0, size.height()));
}

qint64 ceilDivided(qint64 value, qint64 divisor)
{
    return (value + divisor - 1) / divisor;
}

// The bytes opened for reading in `buffer`.
QBuffer* openBytes(QBuffer& buffer, const QByteArray& bytes)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return &buffer;
}

// A reader of the bytes in the format named, and in no other: never one a
// plugin chooses from the content.
void useOnly(QImageReader& reader, Pictures::PictureFormat format)
{
    reader.setFormat(Pictures::formatName(format));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
}

PictureCheck checkSize(QImageReader& reader, QSize& size)
{
    size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return PictureCheck::Unreadable;
    if (size.width() > maximumPictureSide || size.height() > maximumPictureSide
        || static_cast<qint64>(size.width()) * size.height() > maximumPicturePixels)
        return PictureCheck::TooLarge;
    return PictureCheck::Ok;
}

// What a JPEG's header says of how it is decoded: a progressive JPEG (or
// one whose first scan lacks some of its components) is decoded through a
// buffer of all its coefficients, two bytes for each of the 64 of every
// 8 x 8 block of every component, whatever size it is decoded at.
struct JpegLayout
{
    bool buffered = false;
    qint64 coefficientBytes = 0;
};

// Reads the markers up to the first scan; nothing when the bytes are no
// JPEG or declare no frame.
std::optional<JpegLayout> jpegLayout(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::optional<JpegLayout> layout;
    int components = 0;
    qint64 at = 2;
    while (at < size) {
        // Bytes between segments are skipped, as the decoder skips them.
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            break;
        const unsigned marker = data[at++];
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9 || at + 2 > size)
            break;
        const qint64 length = (qint64(data[at]) << 8) | data[at + 1];
        const qint64 start = at + 2;
        const qint64 end = at + length;
        if (length < 2 || end > size)
            break;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && end - start >= 6) {
            const qint64 height = (qint64(data[start + 1]) << 8) | data[start + 2];
            const qint64 width = (qint64(data[start + 3]) << 8) | data[start + 4];
            components = data[start + 5];
            if (end - start < 6 + 3 * qint64(components))
                break;
            int widest = 1;
            int tallest = 1;
            for (int c = 0; c < components; ++c) {
                const unsigned sampling = data[start + 6 + 3 * c + 1];
                widest = std::max(widest, int(sampling >> 4));
                tallest = std::max(tallest, int(sampling & 0x0F));
            }
            JpegLayout found;
            // Progressive (SOF2, 6, 10, 14) and lossless (SOF3, 7, 11, 15)
            // frames are decoded from all their coefficients.
            const unsigned kind = marker & 0x03;
            found.buffered = kind == 2 || kind == 3;
            for (int c = 0; c < components; ++c) {
                const unsigned sampling = data[start + 6 + 3 * c + 1];
                const qint64 across = std::max(1u, sampling >> 4);
                const qint64 down = std::max(1u, sampling & 0x0F);
                const qint64 blocksAcross = ceilDivided(ceilDivided(width * across, widest), 8);
                const qint64 blocksDown = ceilDivided(ceilDivided(height * down, tallest), 8);
                found.coefficientBytes +=
                    ceilDivided(blocksAcross, across) * across * ceilDivided(blocksDown, down) * down * 64 * 2;
            }
            layout = found;
        } else if (marker == 0xDA) {
            // The first scan: one that does not carry every component
            // means several scans, decoded through the coefficients too.
            if (layout && end - start >= 1 && int(data[start]) < components)
                layout->buffered = true;
            break;
        }
        at = end;
    }
    return layout;
}

// Whether the address space and memory for `pixels` pixels can be had now:
// a mapping of their bytes is made and let go at once, never touched.
bool memoryFor(qint64 pixels)
{
    const auto bytes = std::size_t(std::max<qint64>(pixels, 1) * bytesPerPixel);
    void* const mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                                -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    ::munmap(mapped, bytes);
    return true;
}

// How one decode goes: the part of the declared picture decoded
// (`source`), the size it is decoded at (`target`), and where the part
// kept lies in that (`kept`, empty: all of it).
struct Plan
{
    QSize declared;
    QRect source;
    QSize target;
    QRect kept;
    qint64 keptPixels = 0;
};

// The plan for the picture shown at `shownSize` (mode) and cut to `part`;
// nothing when the part misses the picture.
std::optional<Plan> planOf(const QSize& declared, const QSize& shownSize, Qt::AspectRatioMode mode,
                           const QRect& part)
{
    Plan plan;
    plan.declared = declared;
    const QRect whole(QPoint(0, 0), declared);
    const QSize scaled = shownSize.isValid() && !shownSize.isEmpty()
                             ? declared.scaled(shownSize, mode).expandedTo(QSize(1, 1))
                             : declared;
    const QRect cut = part.isEmpty() ? QRect(QPoint(0, 0), scaled) : part & QRect(QPoint(0, 0), scaled);
    if (cut.isEmpty())
        return std::nullopt;
    plan.keptPixels = areaOf(cut.size());
    if (cut.size() == scaled) {
        plan.source = whole;
        plan.target = scaled;
    } else if (scaled == declared) {
        plan.source = cut;
        plan.target = cut.size();
    } else {
        // Only the stretch of the declared picture under the part is
        // decoded, at the shown scale, and the part cut from it.
        const double sx = double(declared.width()) / scaled.width();
        const double sy = double(declared.height()) / scaled.height();
        plan.source = QRectF(cut.x() * sx, cut.y() * sy, cut.width() * sx, cut.height() * sy).toAlignedRect() & whole;
        const QRectF landed(plan.source.x() / sx, plan.source.y() / sy, plan.source.width() / sx,
                            plan.source.height() / sy);
        plan.target = QSize(int(std::lround(landed.width())), int(std::lround(landed.height())))
                          .expandedTo(QSize(1, 1));
        QPoint offset = cut.topLeft() - QPoint(int(std::lround(landed.x())), int(std::lround(landed.y())));
        offset.setX(std::clamp(offset.x(), 0, std::max(0, plan.target.width() - cut.width())));
        offset.setY(std::clamp(offset.y(), 0, std::max(0, plan.target.height() - cut.height())));
        plan.kept = QRect(offset, cut.size());
    }
    return plan;
}

// The pixels (of 32 bits) the decode of the plan allocates at most, by
// what the format's reader does: a JPEG is decoded by its library straight
// at a smaller scale (by eighths) or only within its clip, plus its
// coefficients when buffered; a PNG or a BMP is decoded whole before it is
// cut and scaled.
qint64 decodeCost(Pictures::PictureFormat format, const QByteArray& bytes, const Plan& plan)
{
    const bool clipped = plan.source.size() != plan.declared;
    const qint64 scaledResult = plan.target == plan.source.size() ? 0 : areaOf(plan.target);
    const qint64 keptCopy = plan.kept.isEmpty() ? 0 : plan.keptPixels;
    if (format == Pictures::PictureFormat::Jpeg) {
        const std::optional<JpegLayout> layout = jpegLayout(bytes);
        qint64 decoded = areaOf(plan.source.size());
        if (!clipped && !plan.target.isEmpty()) {
            const double f = std::min(double(plan.declared.width()) / plan.target.width(),
                                      double(plan.declared.height()) / plan.target.height());
            const qint64 eighths = std::clamp(qint64(std::ceil(8 / f)), qint64(1), qint64(8));
            decoded = ceilDivided(plan.declared.width() * eighths, 8) * ceilDivided(plan.declared.height() * eighths, 8);
        }
        const qint64 coefficients =
            layout && layout->buffered ? ceilDivided(layout->coefficientBytes, bytesPerPixel) : 0;
        return decoded + coefficients + scaledResult + keptCopy;
    }
    return areaOf(plan.declared) + (clipped ? areaOf(plan.source.size()) : 0) + scaledResult + keptCopy;
}

// The warnings of the JPEG reader's library that say it met damaged or
// missing scan data and went on, filling in the pixels it could not read:
// the reader passes the first warning of a picture on as a Qt message and
// hands the picture over as if it were whole.
const char* const jpegDamageWarnings[] = {
    "Corrupt JPEG data: premature end of data segment",
    "Corrupt JPEG data: bad Huffman code",
    "Corrupt JPEG data: bad arithmetic code",
    "Corrupt JPEG data: found marker",
    "Premature end of JPEG file",
    "Inconsistent progression sequence",
    "Invalid SOS parameters for sequential JPEG",
};

// While it lives, notes whether a reader's warning said the picture's data
// was damaged; every other message goes where it went before.
class DamageWarnings
{
public:
    DamageWarnings()
    {
        s_seen = false;
        s_before = qInstallMessageHandler(&DamageWarnings::note);
    }
    ~DamageWarnings() { qInstallMessageHandler(s_before); }
    DamageWarnings(const DamageWarnings&) = delete;
    DamageWarnings& operator=(const DamageWarnings&) = delete;

    bool seen() const { return s_seen; }

private:
    static void note(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg
            && std::any_of(std::begin(jpegDamageWarnings), std::end(jpegDamageWarnings),
                           [&message](const char* warning) { return message.startsWith(QLatin1String(warning)); })) {
            s_seen = true;
            return;
        }
        if (s_before)
            s_before(type, context, message);
    }

    static inline std::atomic<bool> s_seen {false};
    static inline QtMessageHandler s_before = nullptr;
};

enum class Decode { Done, Failed, OutOfMemory };

Decode decodeOnce(const QByteArray& bytes, Pictures::PictureFormat format, const Plan& plan, QImage& image)
{
    QBuffer buffer;
    QImageReader reader(openBytes(buffer, bytes));
    useOnly(reader, format);
    if (plan.source.size() != plan.declared)
        reader.setClipRect(plan.source);
    if (plan.target != plan.source.size())
        reader.setScaledSize(plan.target);
    try {
        QImage decoded;
        const DamageWarnings warnings;
        if (!reader.read(&decoded) || decoded.isNull() || warnings.seen())
            return Decode::Failed;
        if (!plan.kept.isEmpty()) {
            decoded = decoded.copy(plan.kept);
            if (decoded.isNull())
                return Decode::OutOfMemory;
        }
        image = std::move(decoded);
        return Decode::Done;
    } catch (const std::bad_alloc&) {
        return Decode::OutOfMemory;
    }
}

// The bytes a reader is given: those of an allowed format only, a PNG cut
// to its critical chunks, a JPEG of a sane number of scans. Unreadable
// (with the format None) for anything else.
PictureCheck prepared(const QByteArray& bytes, QByteArray& kept, Pictures::PictureFormat& format)
{
    format = Pictures::formatOf(bytes);
    switch (format) {
    case Pictures::PictureFormat::Png:
        kept = Pictures::criticalChunksOf(bytes);
        return kept.isEmpty() ? PictureCheck::Unreadable : PictureCheck::Ok;
    case Pictures::PictureFormat::Jpeg:
        kept = bytes;
        return Pictures::jpegScanCount(bytes) > Pictures::maximumJpegScans ? PictureCheck::Unreadable
                                                                           : PictureCheck::Ok;
    case Pictures::PictureFormat::Bmp:
        kept = bytes;
        return PictureCheck::Ok;
    case Pictures::PictureFormat::None:
        break;
    }
    return PictureCheck::Unreadable;
}

PictureCheck sizeOf(const QByteArray& bytes, Pictures::PictureFormat format, QSize& size)
{
    QBuffer buffer;
    QImageReader reader(openBytes(buffer, bytes));
    useOnly(reader, format);
    return checkSize(reader, size);
}

PictureCheck decode(const QByteArray& bytes, Pictures::PictureFormat format, QImage& image, const QSize& shownSize,
                    Qt::AspectRatioMode mode, const QRect& part, QSize& declared)
{
    if (const PictureCheck check = sizeOf(bytes, format, declared); check != PictureCheck::Ok)
        return check;
    const std::optional<Plan> plan = planOf(declared, shownSize, mode, part);
    if (!plan)
        return PictureCheck::Unreadable;
    const qint64 cost = decodeCost(format, bytes, *plan);
    if (cost > std::max(maximumDecodeShare * plan->keptPixels, decodeFloorPixels))
        return PictureCheck::TooLarge;
    // The BMP reader keeps what it read of pixels that end early.
    if (format == Pictures::PictureFormat::Bmp && !Pictures::bmpHoldsItsPixels(bytes))
        return PictureCheck::Unreadable;
    // A reader says "no picture" alike for bytes it cannot read and for
    // memory it could not allocate: a decode that fails is tried once
    // more while the memory for it can be had; failing then, the bytes are
    // at fault.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!memoryFor(cost))
            return PictureCheck::NoMemory;
        switch (decodeOnce(bytes, format, *plan, image)) {
        case Decode::Done:
            return PictureCheck::Ok;
        case Decode::OutOfMemory:
            return PictureCheck::NoMemory;
        case Decode::Failed:
            break;
        }
    }
    return memoryFor(cost) ? PictureCheck::Unreadable : PictureCheck::NoMemory;
}

} // namespace

PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image, const QSize& shownSize,
                              Qt::AspectRatioMode mode, const QRect& part, QSize* declared)
{
    QSize size;
    PictureCheck check = PictureCheck::TooLarge;
    if (bytes.size() < maximumPictureBytes) {
        QByteArray kept;
        Pictures::PictureFormat format = Pictures::PictureFormat::None;
        check = prepared(bytes, kept, format);
        if (check == PictureCheck::Ok)
            check = decode(kept, format, image, shownSize, mode, part, size);
    }
    if (declared)
        *declared = size;
    return check;
}

PictureCheck readPictureSize(const QByteArray& bytes, QSize& size)
{
    if (bytes.size() >= maximumPictureBytes)
        return PictureCheck::TooLarge;
    QByteArray kept;
    Pictures::PictureFormat format = Pictures::PictureFormat::None;
    if (const PictureCheck check = prepared(bytes, kept, format); check != PictureCheck::Ok)
        return check;
    return sizeOf(kept, format, size);
}

} // namespace Common

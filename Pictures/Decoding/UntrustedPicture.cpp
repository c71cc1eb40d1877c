#include "Pictures/Decoding/UntrustedPicture.h"

#include "Pictures/Decoding/BmpPixels.h"
#include "Pictures/Decoding/JpegReader.h"
#include "Pictures/Decoding/JpegScans.h"
#include "Pictures/Decoding/PngCriticalChunks.h"

#include <QBuffer>
#include <QImageReader>
#include <QtGlobal>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

namespace Common {

namespace {

constexpr qint64 bytesPerPixel = 4;

// What the JPEG library may hold beyond its coefficients: its tables and
// the few rows of samples it works on.
constexpr qint64 jpegLibrarySlackBytes = 32LL << 20;

qint64 areaOf(const QSize& size)
{
    return qint64(std::max(0, size.width())) * qint64(std::max(0, size.height()));
}

bool withinLimits(const QSize& size)
{
    return size.width() <= maximumPictureSide && size.height() <= maximumPictureSide
        && areaOf(size) <= maximumPicturePixels;
}

// The bytes opened for reading in `buffer`.
QBuffer* openBytes(QBuffer& buffer, const QByteArray& bytes)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return &buffer;
}

// A reader of Qt's built-in formats (PNG, BMP) in the format named, and in
// no other: never one a plugin chooses from the content.
void useOnly(QImageReader& reader, Pictures::PictureFormat format)
{
    reader.setFormat(Pictures::formatName(format));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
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

// How one decode goes: the whole picture at the size shown (`whole`; its
// declared size when no size is asked), and the part of it kept (`kept`,
// all of it for a whole picture). A part is always cut from the whole at
// that size, so that its pixels are the whole's there.
struct Plan
{
    QSize declared;
    QSize whole;
    QRect kept;
    // Whether a size was asked (the reader scales to `whole`).
    bool shown = false;
};

// The plan for the picture shown at `shownSize` (mode) and cut to `part`;
// nothing when the part misses the picture.
std::optional<Plan> planOf(const QSize& declared, const QSize& shownSize, Qt::AspectRatioMode mode,
                           const QRect& part)
{
    Plan plan;
    plan.declared = declared;
    plan.shown = shownSize.isValid() && !shownSize.isEmpty();
    plan.whole = plan.shown ? declared.scaled(shownSize, mode).expandedTo(QSize(1, 1)) : declared;
    const QRect whole(QPoint(0, 0), plan.whole);
    plan.kept = part.isEmpty() ? whole : part & whole;
    if (plan.kept.isEmpty())
        return std::nullopt;
    return plan;
}

// The price of a decode: what it holds besides the whole picture at the
// size shown (the picture its reader makes before scaling it, the
// coefficients of a JPEG of several scans), in pixels of 32 bits. A part
// costs what its whole costs at the same size, and the part itself.
struct Price
{
    qint64 held = 0;
    qint64 whole = 0;
    qint64 part = 0;
    // Whether the whole at the size shown is made: not where the JPEG
    // library decodes straight at that size, keeping only the part's rows.
    bool wholeMade = true;

    qint64 peak() const { return held + (wholeMade ? whole : 0) + part; }
};

Price priceOf(const Plan& plan, qint64 held, bool wholeMade = true)
{
    Price price;
    price.held = held;
    price.whole = areaOf(plan.whole);
    price.part = plan.kept.size() == plan.whole ? 0 : areaOf(plan.kept.size());
    price.wholeMade = wholeMade || price.part == 0;
    return price;
}

// The bound: the whole picture at the size shown within the limits of a
// picture, and what the decode holds besides it at most maximumDecodeShare
// times it, unless the declared picture is within decodeFloorPixels (any
// such picture decodes at every size shown). The part asked plays no part:
// a part is refused only where its whole is.
bool affordable(const Plan& plan, const Price& price)
{
    if (!withinLimits(plan.whole))
        return false;
    return areaOf(plan.declared) <= decodeFloorPixels || price.held <= maximumDecodeShare * price.whole;
}

// What Qt's PNG reader holds besides the whole at the size shown: the
// declared picture, at 64 bits a pixel for 16-bit samples, unless it is
// shown at its own size. (Below its size it may scale rows as it reads
// them and hold less; the price is what it may hold.)
qint64 pngHeld(const QByteArray& png, const Plan& plan)
{
    // The bit depth follows the signature, the header chunk's length and
    // type, and its width and height.
    constexpr int depthAt = 8 + 8 + 8;
    const bool wide = png.size() > depthAt && quint8(png[depthAt]) == 16;
    const qint64 declared = areaOf(plan.declared) * (wide ? 2 : 1);
    return plan.whole == plan.declared ? declared - areaOf(plan.declared) : declared;
}

PictureCheck checkDeclared(const QSize& size)
{
    if (!size.isValid() || size.isEmpty())
        return PictureCheck::Unreadable;
    if (size.width() > maximumPictureSide || size.height() > maximumPictureSide
        || areaOf(size) > maximumPicturePixels)
        return PictureCheck::TooLarge;
    return PictureCheck::Ok;
}

// The size a PNG or BMP declares. A BMP whose rows are stored from the top
// declares a negative height; its size is the height's magnitude.
QSize qtDeclaredSize(const QByteArray& bytes, Pictures::PictureFormat format)
{
    QBuffer buffer;
    QImageReader reader(openBytes(buffer, bytes));
    useOnly(reader, format);
    const QSize size = reader.size();
    return QSize(size.width(), std::abs(size.height()));
}

enum class Decode { Done, Failed, OutOfMemory };

// A PNG or BMP read whole at the size shown by Qt's reader of the format,
// then the part cut from it.
Decode decodeWithQt(const QByteArray& bytes, Pictures::PictureFormat format, const Plan& plan, QImage& image)
{
    QBuffer buffer;
    QImageReader reader(openBytes(buffer, bytes));
    useOnly(reader, format);
    if (plan.whole != plan.declared)
        reader.setScaledSize(plan.whole);
    try {
        QImage decoded;
        if (!reader.read(&decoded) || decoded.isNull())
            return Decode::Failed;
        if (decoded.size() != plan.whole)
            return Decode::Failed;
        if (plan.kept.size() != plan.whole) {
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

PictureCheck decodeJpeg(const QByteArray& bytes, QImage& image, const QSize& shownSize, Qt::AspectRatioMode mode,
                        const QRect& part, QSize& declared)
{
    Pictures::JpegReader reader(bytes);
    if (!reader.readHeader())
        return PictureCheck::Unreadable;
    declared = reader.size();
    if (const PictureCheck check = checkDeclared(declared); check != PictureCheck::Ok)
        return check;
    const std::optional<Plan> plan = planOf(declared, shownSize, mode, part);
    if (!plan)
        return PictureCheck::Unreadable;
    const QSize asked = plan->shown ? plan->whole : QSize();
    const QSize decoded = reader.decodedSize(asked);
    if (decoded.isEmpty())
        return PictureCheck::Unreadable;
    const qint64 coefficients = reader.coefficientBytes();
    const qint64 held =
        (decoded == plan->whole ? 0 : areaOf(decoded)) + (coefficients + bytesPerPixel - 1) / bytesPerPixel;
    const Price price = priceOf(*plan, held, decoded != plan->whole);
    if (!affordable(*plan, price))
        return PictureCheck::TooLarge;
    if (!memoryFor(price.peak()))
        return PictureCheck::NoMemory;
    return reader.read(asked, plan->kept.size() == plan->whole ? QRect() : plan->kept,
                       coefficients + jpegLibrarySlackBytes, image);
}

PictureCheck decodeWithQt(const QByteArray& bytes, Pictures::PictureFormat format, QImage& image,
                          const QSize& shownSize, Qt::AspectRatioMode mode, const QRect& part, QSize& declared)
{
    declared = qtDeclaredSize(bytes, format);
    if (const PictureCheck check = checkDeclared(declared); check != PictureCheck::Ok)
        return check;
    const std::optional<Plan> plan = planOf(declared, shownSize, mode, part);
    if (!plan)
        return PictureCheck::Unreadable;
    const qint64 held = format == Pictures::PictureFormat::Png
                            ? pngHeld(bytes, *plan)
                            : (plan->whole == plan->declared ? 0 : areaOf(plan->declared));
    const Price price = priceOf(*plan, held);
    if (!affordable(*plan, price))
        return PictureCheck::TooLarge;
    // The BMP reader keeps what it read of pixels that end early.
    if (format == Pictures::PictureFormat::Bmp && !Pictures::bmpHoldsItsPixels(bytes))
        return PictureCheck::Unreadable;
    // A reader says "no picture" alike for bytes it cannot read and for
    // memory it could not allocate: a decode that fails is tried once
    // more while the memory for it can be had; failing then, the bytes are
    // at fault.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!memoryFor(price.peak()))
            return PictureCheck::NoMemory;
        switch (decodeWithQt(bytes, format, *plan, image)) {
        case Decode::Done:
            return PictureCheck::Ok;
        case Decode::OutOfMemory:
            return PictureCheck::NoMemory;
        case Decode::Failed:
            break;
        }
    }
    return memoryFor(price.peak()) ? PictureCheck::Unreadable : PictureCheck::NoMemory;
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
        if (check == PictureCheck::Ok) {
            try {
                check = format == Pictures::PictureFormat::Jpeg
                            ? decodeJpeg(kept, image, shownSize, mode, part, size)
                            : decodeWithQt(kept, format, image, shownSize, mode, part, size);
            } catch (const std::bad_alloc&) {
                check = PictureCheck::NoMemory;
            }
        }
    }
    if (check != PictureCheck::Ok)
        image = QImage();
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
    if (format == Pictures::PictureFormat::Jpeg) {
        Pictures::JpegReader reader(kept);
        size = reader.readHeader() ? reader.size() : QSize();
    } else {
        size = qtDeclaredSize(kept, format);
    }
    return checkDeclared(size);
}

} // namespace Common

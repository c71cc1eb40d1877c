#include "Pictures/Decoding/JpegReader.h"

#include "Pictures/Decoding/JpegScans.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// The library's header needs FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace Pictures {

namespace {

// The library's warnings that say nothing of the pixels it makes. Every
// other warning (bad Huffman or arithmetic codes, a marker in the middle of
// the data, a lost restart, the end of the file before the end of the
// scans, an impossible progression) means pixels were made up.
bool harmless(int code)
{
    switch (code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
        return true;
    default:
        return false;
    }
}

// What the header phase may take of the library's memory: tables and the
// markers it skips, never a buffer of the picture.
constexpr long headerLibraryBytes = 16L << 20;

} // namespace

// Everything the library holds, at one address for the pointers it keeps.
struct JpegReader::State
{
    struct Errors : jpeg_error_mgr
    {
        std::jmp_buf jump;
        bool damaged = false;
        bool tooManyScans = false;
    };

    QByteArray bytes;
    Errors errors {};
    jpeg_progress_mgr progress {};
    jpeg_decompress_struct info {};
    bool created = false;
    bool headerRead = false;
    bool failed = false;
};

namespace {

using Errors = JpegReader::State::Errors;

extern "C" {

// A fatal error: back to the step that called the library.
[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(static_cast<Errors*>(info->err)->jump, 1);
}

// A warning (level -1) is noted by its code; trace messages (levels 0 and
// up) are ignored.
void noteMessage(j_common_ptr info, int level)
{
    if (level < 0 && !harmless(info->err->msg_code))
        static_cast<Errors*>(info->err)->damaged = true;
}

void printNothing(j_common_ptr)
{
}

// Called as the library reads the scans: past the scan limit the read
// ends, so a file of endless tiny scans holds no decoder for long.
void countScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maximumJpegScans) {
        static_cast<Errors*>(info->err)->tooManyScans = true;
        (*info->err->error_exit)(info);
    }
}

} // extern "C"

// Runs `step`, which calls the library, with the jump of a fatal error set
// to come back here: false when the library ended it. The step holds no
// object that needs destroying, so nothing is skipped by the jump.
template <typename Step>
bool guarded(JpegReader::State& state, const Step& step)
{
    if (state.failed)
        return false;
    if (setjmp(state.errors.jump) != 0) {
        state.failed = true;
        return false;
    }
    step();
    return true;
}

// The library's scale for the picture shown at `shown`, as Qt's reader
// chooses it: the smallest number of eighths at which the decoded picture
// is at least as large as the size shown on its smaller ratio.
void scaleFor(jpeg_decompress_struct& info, const QSize& shown)
{
    info.scale_num = 1;
    info.scale_denom = 1;
    if (shown.isEmpty() || info.image_width == 0 || info.image_height == 0)
        return;
    const double f = std::min(double(info.image_width) / shown.width(), double(info.image_height) / shown.height());
    info.scale_num = unsigned(std::clamp(int(std::ceil(8 / f)), 1, 8));
    info.scale_denom = 8;
}

// 32-bit pixels in the order QImage::Format_RGB32 lays them in memory,
// the filler byte 0xFF.
constexpr J_COLOR_SPACE rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// One row of CMYK samples as Qt reads them: Adobe's inverted inks, each
// channel times the black over 255.
void cmykToRgb32(const JSAMPLE* in, QRgb* out, int width)
{
    for (int x = 0; x < width; ++x, in += 4) {
        const int k = in[3];
        out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
    }
}

} // namespace

JpegReader::JpegReader(const QByteArray& bytes) : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.bytes = bytes;
    state.info.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = jumpBack;
    state.errors.emit_message = noteMessage;
    state.errors.output_message = printNothing;
    state.progress.progress_monitor = countScans;
    state.created = guarded(state, [&state] { jpeg_create_decompress(&state.info); });
    if (state.created) {
        // Set here, over whatever JPEGMEM in the environment said.
        state.info.mem->max_memory_to_use = headerLibraryBytes;
        state.info.progress = &state.progress;
    }
}

JpegReader::~JpegReader()
{
    if (m_state->created)
        jpeg_destroy_decompress(&m_state->info);
}

bool JpegReader::readHeader()
{
    State& state = *m_state;
    if (!state.created || state.bytes.isEmpty())
        return false;
    const bool read = guarded(state, [&state] {
        jpeg_mem_src(&state.info, reinterpret_cast<const unsigned char*>(state.bytes.constData()),
                     static_cast<unsigned long>(state.bytes.size()));
        jpeg_read_header(&state.info, TRUE);
    });
    state.headerRead = read && !state.errors.damaged && state.info.image_width > 0 && state.info.image_height > 0;
    return state.headerRead;
}

QSize JpegReader::size() const
{
    return m_state->headerRead ? QSize(int(m_state->info.image_width), int(m_state->info.image_height)) : QSize();
}

QSize JpegReader::decodedSize(const QSize& shown)
{
    State& state = *m_state;
    if (!state.headerRead)
        return QSize();
    scaleFor(state.info, shown);
    if (!guarded(state, [&state] { jpeg_calc_output_dimensions(&state.info); }))
        return QSize();
    return QSize(int(state.info.output_width), int(state.info.output_height));
}

qint64 JpegReader::coefficientBytes() const
{
    State& state = *m_state;
    if (!state.headerRead)
        return 0;
    bool multiple = false;
    if (!guarded(state, [&state, &multiple] { multiple = jpeg_has_multiple_scans(&state.info); }) || !multiple)
        return 0;
    // Each component's blocks, rounded up to whole sampling units, of 64
    // coefficients of two bytes each.
    qint64 bytes = 0;
    for (int c = 0; c < state.info.num_components; ++c) {
        const jpeg_component_info& component = state.info.comp_info[c];
        const qint64 across = std::max(1, component.h_samp_factor);
        const qint64 down = std::max(1, component.v_samp_factor);
        const qint64 blocksAcross = (qint64(component.width_in_blocks) + across - 1) / across * across;
        const qint64 blocksDown = (qint64(component.height_in_blocks) + down - 1) / down * down;
        bytes += blocksAcross * blocksDown * qint64(sizeof(JBLOCK));
    }
    return bytes;
}

Common::PictureCheck JpegReader::read(const QSize& shown, const QRect& part, qint64 libraryBytes, QImage& image)
{
    using Common::PictureCheck;
    State& state = *m_state;
    jpeg_decompress_struct& info = state.info;
    if (!state.headerRead || state.failed)
        return PictureCheck::Unreadable;
    info.mem->max_memory_to_use = long(std::min<qint64>(libraryBytes, qint64(LONG_MAX)));
    scaleFor(info, shown);
    QImage::Format format = QImage::Format_RGB32;
    switch (info.out_color_space) {
    case JCS_GRAYSCALE:
        format = QImage::Format_Grayscale8;
        break;
    case JCS_RGB:
        info.out_color_space = rgb32Space;
        break;
    case JCS_CMYK:
        break;
    default:
        return PictureCheck::Unreadable;
    }
    if (!guarded(state, [&info] { jpeg_calc_output_dimensions(&info); }))
        return PictureCheck::Unreadable;
    const QSize decoded(int(info.output_width), int(info.output_height));
    const QSize whole = shown.isEmpty() ? decoded : shown;
    const QRect kept = part.isEmpty() ? QRect(QPoint(0, 0), whole) : part & QRect(QPoint(0, 0), whole);
    if (kept.isEmpty())
        return PictureCheck::Unreadable;
    // Decoded at the size shown: only the rows and columns kept are held.
    // Otherwise the whole is decoded, scaled, and the part cut from that.
    const bool scaled = whole != decoded;
    const QRect held = scaled ? QRect(QPoint(0, 0), decoded) : kept;
    QImage pixels(held.size(), format);
    if (pixels.isNull())
        return PictureCheck::NoMemory;
    uchar* const bits = pixels.bits();
    const qsizetype bytesPerLine = pixels.bytesPerLine();
    const bool cmyk = info.out_color_space == JCS_CMYK;
    const int sampleBytes = cmyk ? 4 : format == QImage::Format_Grayscale8 ? 1 : 4;
    // Whole rows go straight into the picture; other rows through one row
    // of the library's.
    const bool straight = !cmyk && held.x() == 0 && held.width() == decoded.width();
    const bool done = guarded(state, [&] {
        jpeg_start_decompress(&info);
        JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.output_width * JDIMENSION(info.output_components), 1);
        while (int(info.output_scanline) <= held.bottom()) {
            const int y = int(info.output_scanline) - held.y();
            uchar* const target = y >= 0 ? bits + y * bytesPerLine : nullptr;
            JSAMPROW into = straight && target ? target : row[0];
            jpeg_read_scanlines(&info, &into, 1);
            if (!target || straight)
                continue;
            const JSAMPLE* from = row[0] + held.x() * sampleBytes;
            if (cmyk)
                cmykToRgb32(from, reinterpret_cast<QRgb*>(target), held.width());
            else
                std::memcpy(target, from, std::size_t(held.width()) * std::size_t(sampleBytes));
        }
        // The rows below are skipped, their data still read, so that damage
        // there is noticed as it is in the whole.
        if (info.output_scanline < info.output_height)
            jpeg_skip_scanlines(&info, info.output_height - info.output_scanline);
        jpeg_finish_decompress(&info);
    });
    if (!done) {
        if (state.errors.msg_code == JERR_OUT_OF_MEMORY)
            return PictureCheck::NoMemory;
        if (state.errors.msg_code == JERR_NO_BACKING_STORE)
            return PictureCheck::TooLarge;
        return PictureCheck::Unreadable;
    }
    if (state.errors.damaged)
        return PictureCheck::Unreadable;
    if (scaled) {
        pixels = pixels.scaled(whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (pixels.isNull())
            return PictureCheck::NoMemory;
        if (kept.size() != whole) {
            pixels = pixels.copy(kept);
            if (pixels.isNull())
                return PictureCheck::NoMemory;
        }
    }
    image = std::move(pixels);
    return PictureCheck::Ok;
}

} // namespace Pictures

#pragma once

// JPEGs of every layout the picture helper must read, written by the JPEG
// library itself (Qt's writer makes only grey and YCbCr): colour spaces
// (grey, YCbCr, RGB, CMYK, YCCK), sampling, progressive and arithmetic
// coding, restart markers. The pixels are gradients under noise, so that
// a scaling or a cut in the wrong place shows. Only programs that link the
// JPEG library include it.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include <jpeglib.h>

namespace JpegSamples {

// A picture of width x height: red across, green down, blue noise.
inline QImage gradientWithNoise(int width, int height, quint32 seed = 1)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = seed;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), int(state >> 24));
        }
    }
    return image;
}

struct Layout
{
    // The colour space stored: JCS_GRAYSCALE, JCS_YCbCr, JCS_RGB,
    // JCS_CMYK or JCS_YCCK.
    J_COLOR_SPACE stored = JCS_YCbCr;
    // The first component's sampling (2, 2: 4:2:0; 1, 1: 4:4:4).
    int across = 2;
    int down = 2;
    bool progressive = false;
    bool arithmetic = false;
    // A restart marker every this many MCU rows (0: none).
    int restartRows = 0;
    int quality = 85;
    // A progressive grey picture of exactly this many scans (2 to 127; 0:
    // the library's own script): its DC in one scan, its 63 AC
    // coefficients in bands of their own, as many of them refined in a
    // second scan as the count needs.
    int scans = 0;
};

namespace Detail {

struct Errors : jpeg_error_mgr
{
    std::jmp_buf jump;
};

extern "C" inline void jumpBack(j_common_ptr info)
{
    std::longjmp(static_cast<Errors*>(info->err)->jump, 1);
}

} // namespace Detail

// `image` written as a JPEG of `layout`; empty when the library refused.
// CMYK and YCCK are written as Adobe writes them (inverted inks): the
// cyan, magenta and yellow are the picture's red, green and blue, and the
// black falls from full down the picture.
inline QByteArray written(const QImage& image, const Layout& layout)
{
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int components = layout.stored == JCS_GRAYSCALE ? 1 : layout.stored == JCS_CMYK || layout.stored == JCS_YCCK ? 4 : 3;
    std::vector<JSAMPLE> row(std::size_t(source.width()) * std::size_t(components));
    jpeg_compress_struct info {};
    Detail::Errors errors {};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = Detail::jumpBack;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return QByteArray();
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(source.width());
    info.image_height = JDIMENSION(source.height());
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, layout.stored);
    jpeg_set_quality(&info, layout.quality, TRUE);
    info.comp_info[0].h_samp_factor = layout.across;
    info.comp_info[0].v_samp_factor = layout.down;
    if (layout.progressive)
        jpeg_simple_progression(&info);
    std::vector<jpeg_scan_info> script;
    if (layout.scans >= 2 && components == 1) {
        const int bands = std::min(63, layout.scans - 1);
        const int refined = std::min(bands, layout.scans - 1 - bands);
        script.push_back({1, {0}, 0, 0, 0, 0});
        for (int band = 0; band < bands; ++band) {
            // Bands share the 63 coefficients out as evenly as they go.
            const int first = 1 + band * 63 / bands;
            const int last = (band + 1) * 63 / bands;
            script.push_back({1, {0}, first, last, 0, band < refined ? 1 : 0});
        }
        for (int band = 0; band < refined; ++band)
            script.push_back({1, {0}, 1 + band * 63 / bands, (band + 1) * 63 / bands, 1, 0});
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }
    info.arith_code = layout.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = layout.restartRows;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            JSAMPLE* at = row.data() + std::size_t(x) * std::size_t(components);
            if (components == 1) {
                at[0] = JSAMPLE(qGray(pixels[x]));
            } else {
                at[0] = JSAMPLE(qRed(pixels[x]));
                at[1] = JSAMPLE(qGreen(pixels[x]));
                at[2] = JSAMPLE(qBlue(pixels[x]));
                if (components == 4)
                    at[3] = JSAMPLE(255 - y * 255 / std::max(1, source.height() - 1));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), int(outSize));
    std::free(out);
    return bytes;
}

} // namespace JpegSamples

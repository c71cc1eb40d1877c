#pragma once

#include "Pictures/PictureLimits.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

namespace Pictures {

// A JPEG read by the JPEG library through an error manager of our own, so
// that what is accepted rests on the library's own results and nothing
// else: a fatal error ends the read (the library jumps back to us), and a
// warning is judged by its code, never by its text; nothing is printed,
// and no setting of the environment or of Qt changes what is accepted. A
// warning that the scan data is damaged or ends early (the library would
// go on and make up the missing pixels) makes the picture Unreadable,
// whichever warning came first; warnings that say nothing of the pixels
// (extraneous bytes between markers, an unknown JFIF revision or Adobe
// transform, a bad colour profile) do not.
//
// A picture shown at a size is decoded as Qt's own JPEG reader decodes it:
// straight at the eighth scale the whole picture needs for that size
// (scale_num = clamp(ceil(8 / f), 1, 8) over 8, f the smaller of the
// ratios of the sides), then scaled smoothly to the size shown; a part of
// it is cut from that whole, so that its pixels are exactly the whole's
// there. Where the library's scale is the size shown itself (its own
// size, or an exact eighth), only the rows of the part are kept, one row
// held at a time. Grey pictures come out in 8-bit grey, all others in
// RGB32 (CMYK and YCCK as Adobe's inverted inks, as Qt reads them).
// The memory the library may take for its buffers is bounded, and so is
// the count of scans it reads.
class JpegReader
{
public:
    explicit JpegReader(const QByteArray& bytes);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // Reads the markers up to the first scan. False when the bytes are no
    // JPEG the library reads (a fatal error, or a damage warning already in
    // the header).
    bool readHeader();

    // After readHeader: the size the frame declares.
    QSize size() const;
    // After readHeader: the size the library decodes at for the picture
    // shown at `shown` (its own size when `shown` is not valid or empty).
    QSize decodedSize(const QSize& shown);
    // After readHeader: the bytes of the coefficient buffer the library
    // keeps for a picture of several scans (progressive, or components in
    // scans of their own), whatever the scale; 0 for a single scan.
    qint64 coefficientBytes() const;

    // Decodes the picture shown at `shown` and keeps `part` of it (in the
    // pixels of `shown`; empty: all of it), the library's buffers held to
    // `libraryBytes`. Ok with `image` set; Unreadable for bytes that fail
    // or warn of damage, or past maximumJpegScans scans; NoMemory when an
    // allocation failed. Read once.
    Common::PictureCheck read(const QSize& shown, const QRect& part, qint64 libraryBytes, QImage& image);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace Pictures

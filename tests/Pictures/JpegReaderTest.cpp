// The helper's JPEG reader on the JPEG library: its pixels beside those of
// Qt's own JPEG reader for every layout and size, its judgement of damage
// by the library's codes alone, and its bounds.

#include "Pictures/Decoding/JpegReader.h"
#include "Pictures/Decoding/JpegScans.h"
#include "Pictures/Decoding/UntrustedPicture.h"
#include "tests/Pictures/JpegSamples.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using Common::PictureCheck;
using JpegSamples::Layout;

namespace {

// The picture as Qt's own JPEG reader gives it at `shown` (its own size
// when not valid), in RGB32.
QImage readByQt(const QByteArray& bytes, const QSize& shown)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (shown.isValid())
        reader.setScaledSize(shown);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Ours, in RGB32; null when it was not Ok.
QImage readByHelper(const QByteArray& bytes, const QSize& shown, const QRect& part = QRect())
{
    QImage image;
    if (Common::readPictureBytes(bytes, image, shown, Qt::IgnoreAspectRatio, part) != PictureCheck::Ok)
        return QImage();
    return image.convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ, and by how much at most over a channel.
std::string differences(const QImage& one, const QImage& other)
{
    if (one.size() != other.size())
        return "sizes differ";
    int count = 0;
    int most = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            if (a == b)
                continue;
            ++count;
            most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return std::to_string(count) + " pixels differ, by up to " + std::to_string(most);
}

QByteArray writtenByQt(const QImage& picture, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture) ? bytes : QByteArray();
}

struct LayoutCase
{
    const char* label;
    QByteArray bytes;
};

} // namespace

// Every layout a JPEG may have, at its own size, at sizes the library
// reaches in eighths and at sizes it does not (then scaled smoothly), up
// and down, with and without the aspect: exactly the pixels of Qt's own
// reader.
TEST(JpegReader, GivesThePixelsOfQtsReaderForEveryLayoutAndSize)
{
    const QImage picture = JpegSamples::gradientWithNoise(403, 301);
    const LayoutCase layouts[] = {
        {"grey", JpegSamples::written(picture, {JCS_GRAYSCALE, 1, 1})},
        {"YCbCr 4:2:0", JpegSamples::written(picture, {JCS_YCbCr, 2, 2})},
        {"YCbCr 4:2:2", JpegSamples::written(picture, {JCS_YCbCr, 2, 1})},
        {"YCbCr 4:4:4", JpegSamples::written(picture, {JCS_YCbCr, 1, 1})},
        {"RGB", JpegSamples::written(picture, {JCS_RGB, 1, 1})},
        {"CMYK (Adobe)", JpegSamples::written(picture, {JCS_CMYK, 1, 1})},
        {"YCCK (Adobe)", JpegSamples::written(picture, {JCS_YCCK, 2, 2})},
        {"progressive YCbCr", JpegSamples::written(picture, {JCS_YCbCr, 2, 2, true})},
        {"progressive grey", JpegSamples::written(picture, {JCS_GRAYSCALE, 1, 1, true})},
        {"arithmetic-coded", JpegSamples::written(picture, {JCS_YCbCr, 2, 2, false, true})},
        {"arithmetic-coded progressive", JpegSamples::written(picture, {JCS_YCbCr, 2, 1, true, true})},
        {"restart markers every row", JpegSamples::written(picture, {JCS_YCbCr, 2, 2, false, false, 1})},
        {"written by Qt", writtenByQt(picture, false)},
        {"written by Qt, progressive", writtenByQt(picture, true)},
    };
    const QSize sizes[] = {QSize(),          QSize(403, 301), QSize(202, 151), QSize(101, 76), QSize(51, 38),
                           QSize(300, 200),  QSize(100, 300), QSize(604, 451), QSize(7, 5),    QSize(1, 1)};
    for (const LayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.label);
        ASSERT_FALSE(layout.bytes.isEmpty());
        for (const QSize& shown : sizes) {
            SCOPED_TRACE(std::to_string(shown.width()) + " x " + std::to_string(shown.height()));
            const QImage expected = readByQt(layout.bytes, shown);
            ASSERT_FALSE(expected.isNull());
            const QImage ours = readByHelper(layout.bytes, shown);
            ASSERT_FALSE(ours.isNull());
            EXPECT_TRUE(ours == expected) << differences(ours, expected);
        }
    }
}

namespace {

// The JPEG with the `length` bytes of its first scan's data that end
// `beforeEnd` bytes before its end replaced by `with`, repeated.
QByteArray scanDataReplaced(QByteArray jpeg, const QByteArray& with, int length, int beforeEnd)
{
    const int end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const int from = end - beforeEnd - length;
    for (int at = 0; at < length && from + at < end; ++at)
        jpeg[from + at] = with[at % with.size()];
    return jpeg;
}

// The JPEG cut in the middle of its first scan's data, `tail` after the
// cut.
QByteArray scanCut(const QByteArray& jpeg, const QByteArray& tail)
{
    const int scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const int end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    return jpeg.left(scan + (end - scan) / 2) + tail;
}

// The JPEG with its restart marker `from` (0 to 7) made `to`.
QByteArray restartRenamed(QByteArray jpeg, int from, int to)
{
    const int at = jpeg.indexOf(QByteArray("\xFF", 1) + char(0xD0 + from));
    if (at < 0)
        return QByteArray();
    jpeg[at + 1] = char(0xD0 + to);
    return jpeg;
}

// The JPEG with the byte `offset` into its first scan's header (after the
// marker and length) made `value`.
QByteArray scanHeaderSet(QByteArray jpeg, int offset, char value)
{
    const int scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    jpeg[scan + 4 + offset] = value;
    return jpeg;
}

// The JPEG with junk bytes before its first scan's marker: "extraneous
// data", which a decoder skips.
QByteArray junkBeforeScan(QByteArray jpeg)
{
    jpeg.insert(jpeg.indexOf(QByteArray("\xFF\xDA", 2)), QByteArray("\x01\x02\x03\x04", 4));
    return jpeg;
}

struct DamageCase
{
    const char* label;
    QByteArray bytes;
    PictureCheck expected;
};

} // namespace

// Whatever the library warns first, a warning that pixels were made up
// (a marker amid the data, a bad Huffman code, a lost restart, the end of
// the file amid a scan, an impossible progression, a sequential scan that
// is not) makes the picture Unreadable; a warning of bytes it merely
// skipped does not, and the picture is then exactly the clean one.
TEST(JpegReader, DamageIsUnreadableWhicheverWarningComesFirst)
{
    const QImage picture = JpegSamples::gradientWithNoise(160, 120);
    const QByteArray baseline = JpegSamples::written(picture, {JCS_YCbCr, 2, 2});
    const QByteArray restarts = JpegSamples::written(picture, {JCS_YCbCr, 2, 2, false, false, 1});
    const QByteArray progressive = JpegSamples::written(picture, {JCS_YCbCr, 2, 2, true});
    const QByteArray arithmetic = JpegSamples::written(picture, {JCS_YCbCr, 2, 2, false, true});
    ASSERT_FALSE(baseline.isEmpty() || restarts.isEmpty() || progressive.isEmpty() || arithmetic.isEmpty());
    const QByteArray eoi("\xFF\xD9", 2);
    const DamageCase cases[] = {
        {"the data cut and the end marker after it (a marker amid the data)", scanCut(baseline, eoi),
         PictureCheck::Unreadable},
        {"the file cut amid its data (premature end of the file)", scanCut(baseline, QByteArray()),
         PictureCheck::Unreadable},
        {"an arithmetic-coded file cut amid its data", scanCut(arithmetic, QByteArray()), PictureCheck::Unreadable},
        // (The library checks every code only near the end of the data it
        // holds; before that its fast path takes a bad code for a zero.)
        {"codes no Huffman table has, near the end of the data",
         scanDataReplaced(baseline, QByteArray("\xFF\x00", 2), 64, 200), PictureCheck::Unreadable},
        {"a restart marker out of its order", restartRenamed(restarts, 2, 5), PictureCheck::Unreadable},
        {"a refinement scan before its first scan", scanHeaderSet(progressive, 1 + 2 * 3 + 2, char(0x10)),
         PictureCheck::Unreadable},
        {"a sequential scan ending before the last coefficient", scanHeaderSet(baseline, 1 + 2 * 3 + 1, 62),
         PictureCheck::Unreadable},
        {"junk bytes before a marker, then the data cut", scanCut(junkBeforeScan(baseline), eoi),
         PictureCheck::Unreadable},
        {"junk bytes before a marker (extraneous data)", junkBeforeScan(baseline), PictureCheck::Ok},
    };
    const QImage clean = readByHelper(baseline, QSize());
    ASSERT_FALSE(clean.isNull());
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        QImage image;
        EXPECT_EQ(int(Common::readPictureBytes(c.bytes, image, QSize(), Qt::IgnoreAspectRatio)), int(c.expected));
        if (c.expected == PictureCheck::Ok)
            EXPECT_TRUE(image.convertToFormat(QImage::Format_RGB32) == clean);
        else
            EXPECT_TRUE(image.isNull());
    }
}

namespace {

// While it lives, what the process writes to its standard error goes to a
// file of its own, and Qt's messages are counted.
class OutputCaught
{
public:
    OutputCaught()
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), 2);
        s_messages = 0;
        m_before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++s_messages; });
    }
    ~OutputCaught()
    {
        release();
        std::fclose(m_file);
    }
    OutputCaught(const OutputCaught&) = delete;
    OutputCaught& operator=(const OutputCaught&) = delete;

    // What was written to standard error, and the count of Qt's messages;
    // both taken back.
    std::string written()
    {
        release();
        std::string text;
        std::rewind(m_file);
        for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file))
            text += char(c);
        return text;
    }
    static int messages() { return s_messages; }

private:
    void release()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
        qInstallMessageHandler(m_before);
    }

    int m_saved = -1;
    std::FILE* m_file = nullptr;
    QtMessageHandler m_before = nullptr;
    static inline int s_messages = 0;
};

} // namespace

// What the reader accepts rests on the library's codes: Qt's logging rules
// that silence warnings (the variable and the rules set in the program)
// let no damaged picture through, the library's memory setting in the
// environment (JPEGMEM) does not starve a progressive picture, and
// nothing is printed or sent as a Qt message.
TEST(JpegReader, NothingOutsideChangesWhatItAcceptsAndItPrintsNothing)
{
    const QImage picture = JpegSamples::gradientWithNoise(160, 120);
    const QByteArray baseline = JpegSamples::written(picture, {JCS_YCbCr, 2, 2});
    const QByteArray progressive = JpegSamples::written(picture, {JCS_YCbCr, 2, 2, true});
    ASSERT_FALSE(baseline.isEmpty() || progressive.isEmpty());
    ::setenv("QT_LOGGING_RULES", "*.warning=false", 1);
    ::setenv("JPEGMEM", "1", 1);
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    OutputCaught output;
    QImage image;
    const PictureCheck damaged =
        Common::readPictureBytes(scanCut(baseline, QByteArray("\xFF\xD9", 2)), image, QSize(80, 60));
    const PictureCheck whole = Common::readPictureBytes(progressive, image, QSize(80, 60));
    const int messages = OutputCaught::messages();
    const std::string printed = output.written();
    QLoggingCategory::setFilterRules(QString());
    ::unsetenv("QT_LOGGING_RULES");
    ::unsetenv("JPEGMEM");
    EXPECT_EQ(int(damaged), int(PictureCheck::Unreadable));
    EXPECT_EQ(int(whole), int(PictureCheck::Ok));
    EXPECT_EQ(image.size(), QSize(80, 60));
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(printed, "");
}

// The scan limit holds in the decode too, not only in the count of the
// bytes before it: a valid progressive picture of exactly the limit's
// scans decodes, one of a scan more ends in the library.
TEST(JpegReader, EndsADecodePastTheScanLimit)
{
    const QImage picture = JpegSamples::gradientWithNoise(64, 48);
    for (const int scans : {Pictures::maximumJpegScans, Pictures::maximumJpegScans + 1}) {
        SCOPED_TRACE(scans);
        const QByteArray bytes = JpegSamples::written(picture, {JCS_GRAYSCALE, 1, 1, false, false, 0, 85, scans});
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_EQ(Pictures::jpegScanCount(bytes), scans);
        Pictures::JpegReader reader(bytes);
        ASSERT_TRUE(reader.readHeader());
        QImage image;
        const PictureCheck check = reader.read(QSize(), QRect(), 64LL << 20, image);
        EXPECT_EQ(int(check), int(scans <= Pictures::maximumJpegScans ? PictureCheck::Ok : PictureCheck::Unreadable));
    }
}

// The library's buffers are held to what the reader is given: the
// coefficients of a progressive picture past it end the read, within it
// they decode.
TEST(JpegReader, HoldsTheLibrarysBuffersToTheBytesGiven)
{
    const QByteArray bytes =
        JpegSamples::written(JpegSamples::gradientWithNoise(1024, 768), {JCS_YCbCr, 1, 1, true});
    ASSERT_FALSE(bytes.isEmpty());
    struct
    {
        qint64 room;
        PictureCheck expected;
    } const cases[] = {{1LL << 20, PictureCheck::TooLarge}, {64LL << 20, PictureCheck::Ok}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        Pictures::JpegReader reader(bytes);
        ASSERT_TRUE(reader.readHeader());
        // 1024 x 768 in three full components: 128 x 96 blocks of 128
        // bytes each.
        EXPECT_EQ(reader.coefficientBytes(), 3LL * 128 * 96 * 128);
        QImage image;
        EXPECT_EQ(int(reader.read(QSize(256, 192), QRect(), c.room, image)), int(c.expected));
    }
}

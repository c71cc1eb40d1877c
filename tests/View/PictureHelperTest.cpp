// The picture helper through the real binary and the decoder's real road
// (a lane, its helper process, the protocol): what it decodes, what it
// refuses, its confinement, and a decoder that survives every way a
// helper can fail.

#include "View/Utility/Images/PictureDecoder.h"
#include "Platform/ChildProcess.h"
#include "tests/Support/ChildOutput.h"
#include "tests/Support/HostilePictures.h"
#include "tests/Support/ScreenGif.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QBuffer>
#include <QImageWriter>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace HostilePictures;
using Common::PictureCheck;

namespace {

// A decoder of its own, and what landed.
class DecoderRig
{
public:
    explicit DecoderRig(const std::string& helper = KIOSK_PICTURE_HELPER,
                        std::chrono::milliseconds deadline = std::chrono::seconds(60), int lanes = 1)
        : DecoderRig(PictureDecoder::Options {lanes, deadline, helper, {}})
    {
    }
    explicit DecoderRig(PictureDecoder::Options options) : decoder(std::move(options))
    {
        QObject::connect(&decoder, &PictureDecoder::picturesLanded,
                         [this](const std::vector<PictureDecoder::Result>& batch) {
                             results.insert(results.end(), batch.begin(), batch.end());
                         });
    }

    std::uint64_t ask(const QByteArray& bytes, QSize shown = QSize(), QRect part = QRect(),
                      Qt::AspectRatioMode mode = Qt::KeepAspectRatio)
    {
        PictureDecoder::Request request;
        request.bytes = bytes;
        request.shownSize = shown;
        request.mode = mode;
        request.part = part;
        EXPECT_TRUE(decoder.request(++last, std::move(request)));
        return last;
    }

    // Runs the event loop until the result of `id` landed; null at the
    // deadline.
    const PictureDecoder::Result* waitFor(std::uint64_t id,
                                          std::chrono::milliseconds deadline = std::chrono::seconds(120))
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            for (const PictureDecoder::Result& result : results) {
                if (result.id == id)
                    return &result;
            }
            if (clock.elapsed() > deadline.count())
                return nullptr;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    // Waits until a lane decodes something.
    bool waitForWork()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (decoder.decoding() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return decoder.decoding() > 0;
    }

    std::vector<PictureDecoder::Result> results;
    std::uint64_t last = 0;
    PictureDecoder decoder;
};

// How far the colour is from `expected`, over the three channels.
int distance(const QColor& colour, const QColor& expected)
{
    return std::abs(colour.red() - expected.red()) + std::abs(colour.green() - expected.green())
        + std::abs(colour.blue() - expected.blue());
}

// Waits until every child process of this one has ended (and waits to be
// reaped), at least one; false at the deadline.
bool childrenEnded()
{
    const auto ended = [] {
        int children = 0;
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks) {
            QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
            if (!list.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& pid : list.readAll().split(' ')) {
                if (pid.trimmed().isEmpty())
                    continue;
                ++children;
                QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
                if (!stat.open(QIODevice::ReadOnly))
                    continue;
                // The state follows the command's closing parenthesis.
                const QByteArray line = stat.readAll();
                const int close = line.lastIndexOf(')');
                if (close < 0 || line.mid(close + 2, 1) != "Z")
                    return false;
            }
        }
        return children > 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ended();
}

// The resident memory of this process, in bytes.
long long residentNow()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

struct AllowedCase
{
    const char* label;
    QByteArray bytes;
    QSize shown;
    QRect part;
    QSize declared;
    QSize size;
    QColor colour;
};

} // namespace

// Each allowed format decodes at the size asked, only the part asked, in
// its colour, and tells its declared size.
TEST(PictureHelper, DecodesEachAllowedFormatAtTheSizeAndPartAsked)
{
    const QColor green(30, 140, 60);
    const AllowedCase cases[] = {
        {"a PNG of 400 x 200 drawn at 100 x 100", pngBytes(400, 200, green), {100, 100}, {}, {400, 200}, {100, 50},
         green},
        {"an interlaced PNG of 64 x 64 drawn at 32 x 32, its right half", craftedPng(64, 64, true, green),
         {32, 32}, {16, 0, 16, 32}, {64, 64}, {16, 32}, green},
        {"a JPEG of 640 x 480 drawn at 320 x 240", encoded(QImage(640, 480, QImage::Format_RGB32), green, "JPEG"),
         {320, 240}, {}, {640, 480}, {320, 240}, green},
        {"a progressive JPEG of 64 x 64 drawn at 128 x 128", encoded(QImage(64, 64, QImage::Format_RGB32), green, "JPEG", true),
         {128, 128}, {}, {64, 64}, {128, 128}, green},
        {"a BMP of 300 x 100 at its own size, a part of 50 x 50",
         encoded(QImage(300, 100, QImage::Format_RGB32), green, "BMP"), {}, {100, 25, 50, 50}, {300, 100}, {50, 50},
         green},
        {"a PNG holding 40 compressed texts of 1 MB each (never read)", textBombPng(40, 1 << 20, green), {32, 32}, {},
         {32, 32}, {32, 32}, green},
        {"a BMP of 24 bits stored from the top, drawn at 150 x 50",
         storedFromTheTop(encoded(QImage(300, 100, QImage::Format_RGB32), green, "BMP")), {150, 50}, {},
         {300, 100}, {150, 50}, green},
        {"a BMP of 8 bits with a palette stored from the top, a part",
         storedFromTheTop(encoded(QImage(64, 48, QImage::Format_Indexed8).convertToFormat(QImage::Format_RGB32),
                                  green, "BMP")),
         {}, {8, 8, 16, 16}, {64, 48}, {16, 16}, green},
    };
    DecoderRig rig;
    for (const AllowedCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        const PictureDecoder::Result* result = rig.waitFor(rig.ask(c.bytes, c.shown, c.part));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(int(result->check), int(PictureCheck::Ok));
        EXPECT_EQ(result->declared, c.declared);
        EXPECT_EQ(result->image.size(), c.size);
        if (!result->image.isNull()) {
            EXPECT_LE(distance(result->image.pixelColor(result->image.width() / 2, result->image.height() / 2),
                               c.colour),
                      12);
        }
    }
    EXPECT_EQ(rig.decoder.helpersStarted(), 1u) << "one helper answered them all";
}

namespace {

// A large picture whose every pixel differs from its neighbours (red
// across, green down, blue noise), written by Qt in `format`.
QByteArray largeNoisyPicture(const QSize& size, const char* format, bool progressive = false)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), int(noise >> 24));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

std::string sizeText(const QSize& size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

} // namespace

// Legitimate large pictures (camera JPEGs and PNG photos of 12 to 20 Mpx)
// through the helper, at scales from an eighth to their own size, whole
// and in parts of 10 to 99 %: every one decodes, and each part is exactly
// the whole at that size cut there.
TEST(PictureHelper, DecodesLargeLegitimatePicturesWholeAndInParts)
{
    const struct
    {
        const char* label;
        QByteArray bytes;
        QSize declared;
    } pictures[] = {
        {"a 20 Mpx camera JPEG", largeNoisyPicture(QSize(5472, 3648), "JPEG"), {5472, 3648}},
        {"a 12 Mpx progressive JPEG", largeNoisyPicture(QSize(4000, 3000), "JPEG", true), {4000, 3000}},
        {"a 15 Mpx PNG photo", largeNoisyPicture(QSize(4752, 3168), "PNG"), {4752, 3168}},
    };
    DecoderRig rig;
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.label);
        ASSERT_FALSE(picture.bytes.isEmpty());
        for (const int eighths : {8, 3, 1}) {
            const QSize shown = picture.declared * eighths / 8;
            SCOPED_TRACE("shown at " + sizeText(shown));
            const PictureDecoder::Result* whole = rig.waitFor(rig.ask(picture.bytes, shown));
            ASSERT_NE(whole, nullptr);
            ASSERT_EQ(int(whole->check), int(PictureCheck::Ok));
            ASSERT_EQ(whole->image.size(), shown);
            const QImage wholeImage = whole->image.convertToFormat(QImage::Format_RGB32);
            const QRect parts[] = {
                // A tenth: a strip across its top.
                QRect(0, 0, shown.width(), shown.height() / 10),
                // Half, in its middle.
                QRect(shown.width() / 4, shown.height() / 4, shown.width() / 2, shown.height() / 2),
                // All but its right edge: 99 %.
                QRect(0, 0, shown.width() * 99 / 100, shown.height()),
            };
            for (const QRect& part : parts) {
                SCOPED_TRACE("the part " + sizeText(part.size()));
                const PictureDecoder::Result* cut = rig.waitFor(rig.ask(picture.bytes, shown, part));
                ASSERT_NE(cut, nullptr);
                EXPECT_EQ(int(cut->check), int(PictureCheck::Ok));
                EXPECT_TRUE(cut->image.convertToFormat(QImage::Format_RGB32) == wholeImage.copy(part))
                    << "the part is not the whole cut there";
            }
        }
    }
    EXPECT_EQ(rig.decoder.helpersStarted(), 1u) << "no helper was lost to a picture";
}

// A part of a 20 Mpx camera JPEG costs its helper no more memory than the
// whole at the same size: the peak of a fresh helper (its VmHWM) for 1900
// x 1080 and for a strip of a picture shown at 1920 x 1080 is at most the
// peak for the whole (the larger picture the library decodes is let go
// before the part is copied from the whole).
TEST(PictureHelper, APartOfALargeJpegPeaksNoHigherThanItsWhole)
{
    const QByteArray camera = largeNoisyPicture(QSize(5472, 3648), "JPEG");
    ASSERT_FALSE(camera.isEmpty());
    const QSize shown(1920, 1080);
    const auto peakFor = [&camera, &shown](const QRect& part) {
        DecoderRig rig;
        const PictureDecoder::Result* result =
            rig.waitFor(rig.ask(camera, shown, part, Qt::IgnoreAspectRatio));
        EXPECT_NE(result, nullptr);
        if (result) {
            EXPECT_EQ(int(result->check), int(PictureCheck::Ok));
        }
        return rig.decoder.helpersPeakBytes();
    };
    const long long whole = peakFor(QRect());
    ASSERT_GT(whole, 0);
    for (const QRect& part : {QRect(20, 0, 1900, 1080), QRect(0, 500, 1920, 40)}) {
        SCOPED_TRACE(sizeText(part.size()));
        // Within a mebibyte: the allocator's pages left over differ by a
        // few hundred kilobytes from run to run.
        EXPECT_LE(peakFor(part), whole + (1LL << 20));
    }
}

namespace {

struct RefusedCase
{
    const char* label;
    QByteArray bytes;
    QSize shown;
    PictureCheck expected;
};

} // namespace

// Every hostile picture that reaches the helper comes back refused: formats
// outside the allow-list by their signature (whatever plugin the machine
// has), bombs by their declared size, JPEGs of endless scans by their
// count, cut and damaged bodies as unreadable (a JPEG whose scan its
// reader found damaged, a BMP whose pixels end early, though each reader
// hands over what it could read). No helper is lost to any of
// them, and none grows past a few hundred megabytes.
TEST(PictureHelper, RefusesEveryHostilePicture)
{
    const QByteArray svg = svgSquare("#3366cc");
    const QByteArray png = pngBytes(200, 100, Qt::red);
    const QByteArray jpeg = encoded(QImage(200, 100, QImage::Format_RGB32), Qt::red, "JPEG");
    const QByteArray bmp = encoded(QImage(200, 100, QImage::Format_RGB32), Qt::red, "BMP");
    const QByteArray bigPng = craftedPng(8192, 8192, false, Qt::red, false);
    const RefusedCase cases[] = {
        {"an SVG", svg, {100, 100}, PictureCheck::Unreadable},
        {"an SVGZ", QByteArray("\x1F\x8B\x08\x00", 4) + qCompress(svg), {100, 100}, PictureCheck::Unreadable},
        {"an SVG naming /dev/ptmx", svgNaming("/dev/ptmx"), {100, 100}, PictureCheck::Unreadable},
        {"an SVG naming a picture on the disk", svgNaming("/usr/share/pixmaps/debian-logo.png"), {100, 100},
         PictureCheck::Unreadable},
        {"an ICO whose 16 x 16 entry holds a PNG of 8192 x 8192", iconHolding(bigPng), {16, 16},
         PictureCheck::Unreadable},
        {"a CUR of the same", iconHolding(bigPng, true), {16, 16}, PictureCheck::Unreadable},
        {"a GIF", screenGif(1, 1), {16, 16}, PictureCheck::Unreadable},
        {"a JPEG of 1000 scans", manyScansJpeg(1000), {64, 64}, PictureCheck::Unreadable},
        {"a PNG declaring 30000 x 30000", craftedPng(30000, 30000, false, Qt::red, false), {100, 100},
         PictureCheck::TooLarge},
        {"a PNG of 36 Mpx drawn at 1000 x 1000", craftedPng(6000, 6000, false, Qt::red, false), {1000, 1000},
         PictureCheck::TooLarge},
        {"a JPEG declaring 16000 x 16000", declaredJpeg(16000, 16000), {100, 100}, PictureCheck::TooLarge},
        {"a progressive JPEG declaring 8192 x 8192", declaredProgressiveJpeg(8192, 8192), {700, 600},
         PictureCheck::TooLarge},
        {"a BMP declaring 8192 x 8192", declaredBmp(8192, 8192), {700, 600}, PictureCheck::TooLarge},
        {"a PNG cut in the middle", cut(png, 0.5), {100, 50}, PictureCheck::Unreadable},
        {"a PNG damaged in its data", damaged(png, 0.6), {100, 50}, PictureCheck::Unreadable},
        {"a JPEG cut in its header", cut(jpeg, 0.1), {100, 50}, PictureCheck::Unreadable},
        {"a JPEG damaged in its header", damaged(jpeg, 0.02, 200), {100, 50}, PictureCheck::Unreadable},
        {"a JPEG damaged in the middle of its scan", jpegWithScanDamaged(jpeg), {100, 50}, PictureCheck::Unreadable},
        {"a BMP cut in its header", cut(bmp, 0.0005), {100, 50}, PictureCheck::Unreadable},
        {"a BMP damaged in its header", damaged(bmp, 0.0, 40), {100, 50}, PictureCheck::Unreadable},
        {"a BMP cut in the middle of its pixels", cut(bmp, 0.5), {100, 50}, PictureCheck::Unreadable},
    };
    DecoderRig rig;
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        const PictureDecoder::Result* result = rig.waitFor(rig.ask(c.bytes, c.shown));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(int(result->check), int(c.expected));
        EXPECT_TRUE(result->image.isNull());
    }
    EXPECT_EQ(rig.decoder.helpersStarted(), 1u) << "no helper was lost to a picture";
    EXPECT_LT(rig.decoder.helpersPeakBytes(), 256LL << 20);
}

TEST(PictureHelper, AnswersHelpAndRefusesAnUnknownOption)
{
    const struct
    {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {{{"--help"}, 0}, {{"-h"}, 0}, {{"--frobnicate"}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Platform::ChildProcess helper = Platform::ChildProcess::start(KIOSK_PICTURE_HELPER, c.arguments, {});
        ASSERT_TRUE(helper.running());
        const std::string said = childOutput(helper);
        const Platform::ChildProcess::End end = helper.finish();
        ASSERT_TRUE(WIFEXITED(end.status));
        EXPECT_EQ(WEXITSTATUS(end.status), c.status);
        EXPECT_EQ(said.rfind("Usage: dodazevuvPictureHelper", 0) == 0, c.status == 0) << said;
    }
}

// Every way a helper can fail ends only that helper: the picture it was
// given comes back Unreadable (missing), the pictures after it land from
// a new helper, and what the failing helper held never reaches this
// process.
TEST(PictureHelperFailures, EachFailureShowsMissingAndTheNextPictureLands)
{
    const char* const failures[] = {"abort", "crash", "hang", "grow", "malformed", "oversized", "wrongid", "short"};
    DecoderRig rig(KIOSK_MISBEHAVING_HELPER, std::chrono::seconds(3));
    const long long before = residentNow();
    for (const char* failure : failures) {
        SCOPED_TRACE(failure);
        const PictureDecoder::Result* failed = rig.waitFor(rig.ask(QByteArray(failure), QSize(32, 32)));
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(int(failed->check), int(PictureCheck::Unreadable));
        EXPECT_TRUE(failed->image.isNull());
        const std::size_t started = rig.decoder.helpersStarted();
        const PictureDecoder::Result* landed = rig.waitFor(rig.ask(QByteArray("picture"), QSize(32, 32)));
        ASSERT_NE(landed, nullptr);
        EXPECT_EQ(int(landed->check), int(PictureCheck::Ok));
        EXPECT_EQ(landed->image.size(), QSize(32, 32));
        EXPECT_GE(rig.decoder.helpersStarted(), started + 1) << "a new helper for the next picture";
    }
    EXPECT_LT(residentNow() - before, 64LL << 20) << "the helpers' memory is not ours";
}

// A helper that ended between pictures (killed from outside, or by the
// system for memory) is replaced before the next picture, which lands: it
// is not blamed for an end it did not cause.
TEST(PictureHelperFailures, AHelperEndedBetweenPicturesCostsTheNextPictureNothing)
{
    DecoderRig rig(KIOSK_MISBEHAVING_HELPER);
    const PictureDecoder::Result* first = rig.waitFor(rig.ask(QByteArray("exit-after"), QSize(32, 32)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(int(first->check), int(PictureCheck::Ok));
    ASSERT_TRUE(childrenEnded()) << "the helper did not end after its answer";
    const PictureDecoder::Result* next = rig.waitFor(rig.ask(QByteArray("picture"), QSize(32, 32)));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(int(next->check), int(PictureCheck::Ok)) << "the next picture was blamed for the helper's end";
    EXPECT_EQ(rig.decoder.helpersStarted(), 2u);
}

// A helper that cannot be started answers Unavailable (missing for now),
// and never ends anything but that picture.
TEST(PictureHelperFailures, AHelperThatCannotStartAnswersUnavailable)
{
    DecoderRig rig("/nonexistent/dodazevuvPictureHelper");
    const PictureDecoder::Result* result = rig.waitFor(rig.ask(pngBytes(8, 8, Qt::red), QSize(8, 8)));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(int(result->check), int(PictureCheck::Unavailable));
}

// A decode in progress that is cancelled is ended: its helper is killed and
// replaced, and the next picture lands long before the deadline that
// helper would have waited out.
TEST(PictureHelperFailures, CancelEndsADecodeInProgress)
{
    DecoderRig rig(KIOSK_MISBEHAVING_HELPER, std::chrono::minutes(10));
    const std::uint64_t hanging = rig.ask(QByteArray("hang"), QSize(32, 32));
    ASSERT_TRUE(rig.waitForWork());
    rig.decoder.cancel(hanging);
    const PictureDecoder::Result* landed = rig.waitFor(rig.ask(QByteArray("picture"), QSize(32, 32)),
                                                       std::chrono::minutes(5));
    ASSERT_NE(landed, nullptr) << "the lane still waits for the cancelled decode";
    EXPECT_EQ(int(landed->check), int(PictureCheck::Ok));
    EXPECT_EQ(rig.decoder.helpersStarted(), 2u);
    for (const PictureDecoder::Result& result : rig.results)
        EXPECT_NE(result.id, hanging) << "a cancelled decode never lands";
}

// A decode cancelled after its helper answered (the answer read, not yet
// handed over) still had its helper killed: the lane replaces it, so the
// next picture lands from a new helper instead of failing on the killed
// one and showing missing for good.
TEST(PictureHelperFailures, ACancelAfterTheAnswerStillReplacesTheHelper)
{
    std::promise<void> answered;
    std::promise<void> cancelled;
    std::shared_future<void> cancelDone = cancelled.get_future().share();
    std::atomic<bool> first {true};
    PictureDecoder::Options options {1, std::chrono::seconds(60), KIOSK_PICTURE_HELPER, {}};
    // The lane holds the first answer until the cancel has been made.
    options.answered = [&](std::uint64_t) {
        if (!first.exchange(false))
            return;
        answered.set_value();
        cancelDone.wait_for(std::chrono::seconds(60));
    };
    DecoderRig rig(std::move(options));
    const std::uint64_t early = rig.ask(pngBytes(8, 8, Qt::red), QSize(8, 8));
    ASSERT_EQ(answered.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    rig.decoder.cancel(early);
    cancelled.set_value();
    const PictureDecoder::Result* landed = rig.waitFor(rig.ask(pngBytes(8, 8, Qt::blue), QSize(8, 8)));
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(int(landed->check), int(PictureCheck::Ok)) << "the next picture was handed to the killed helper";
    EXPECT_EQ(rig.decoder.helpersStarted(), 2u);
    for (const PictureDecoder::Result& result : rig.results)
        EXPECT_NE(result.id, early) << "a cancelled decode never lands";
}

// One picture that never ends holds only its own lane: the others land
// from the other lane while it hangs.
TEST(PictureHelperFailures, OneSlowPictureHoldsOnlyItsLane)
{
    DecoderRig rig(KIOSK_MISBEHAVING_HELPER, std::chrono::minutes(10), 2);
    const std::uint64_t hanging = rig.ask(QByteArray("hang"), QSize(32, 32));
    ASSERT_TRUE(rig.waitForWork());
    for (int picture = 0; picture < 5; ++picture) {
        const PictureDecoder::Result* landed =
            rig.waitFor(rig.ask(QByteArray("picture"), QSize(16, 16)), std::chrono::minutes(5));
        ASSERT_NE(landed, nullptr);
        EXPECT_EQ(int(landed->check), int(PictureCheck::Ok));
    }
    for (const PictureDecoder::Result& result : rig.results)
        EXPECT_NE(result.id, hanging);
}

// Destroying the decoder (a quit) kills every helper and never waits for
// a decode: it ends long before the deadline of the one that hangs.
TEST(PictureHelperFailures, DestroyingTheDecoderNeverWaitsForADecode)
{
    QElapsedTimer clock;
    {
        DecoderRig rig(KIOSK_MISBEHAVING_HELPER, std::chrono::minutes(10), 2);
        rig.ask(QByteArray("hang"), QSize(32, 32));
        rig.ask(QByteArray("hang"), QSize(32, 32));
        ASSERT_TRUE(rig.waitForWork());
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 60000) << "the decoder waited for its helpers' deadline";
}

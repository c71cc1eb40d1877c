// No product code outside the picture helper decodes picture bytes: the
// sources of every library the kiosk links are read, and none may name a
// reader of pictures, but for the few that read only our own resources or
// our own encoding, each named here with why. The same holds for readers of
// a picture named by a path, found in what the compiler made of the sources.

#include "tests/View/KioskSources.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The readers of picture bytes (and of pictures named by a path).
const std::vector<std::string>& pictureReaders()
{
    static const std::vector<std::string> readers {
        "QImageReader", "fromData", "loadFromData", "QSvgRenderer", "readPictureBytes", "readPictureSize",
        "Pictures/Decoding/",
    };
    return readers;
}

// The sources that may name a reader, and the one each may name: they read
// only what the program itself carries or has just made.
const std::map<std::string, std::set<std::string>>& trusted()
{
    static const std::map<std::string, std::set<std::string>> allowed {
        // The pictures embedded in the program (":/" paths only).
        {"View/Utility/Images/ResourceImagesCache.cpp", {"QImageReader"}},
        // The SVG icons embedded in the program.
        {"View/Widgets/PainterTransportButtons.cpp", {"QSvgRenderer"}},
        // Its preview, encoded by itself from pixels it holds.
        {"View/Dialogs/DialogSelectImage.cpp", {"loadFromData"}},
    };
    return allowed;
}

// The Qt functions that read a picture file named by a path, or a picture's
// bytes, as nm names the functions an object calls. They are found by what
// the compiler resolved, not by how a source spells the call: a reader
// behind a variable or a declaration ("QPixmap picture(path);"), a load on
// any object or one in an inline function of a header counts the same, a
// picture made from a size or from pixels does not.
const std::vector<std::string>& readersByPath()
{
    static const std::vector<std::string> readers{
        "QPixmap::QPixmap(QString const&",
        "QPixmap::load(",
        "QPixmap::loadFromData(",
        "QImage::QImage(QString const&",
        "QImage::QImage(char const*, char const*)",
        "QImage::QImage(char const* const*)",
        "QImage::load(",
        "QImage::loadFromData(",
        "QImage::fromData(",
        "QBitmap::QBitmap(QString const&",
        "QIcon::QIcon(QString const&)",
        "QIcon::addFile(",
        "QIcon::fromTheme(",
        "QImageReader::",
        "QMovie::",
        "QPictureIO::",
        "QSvgRenderer::QSvgRenderer(QString const&",
        "QSvgRenderer::QSvgRenderer(QByteArray const&",
        "QSvgRenderer::QSvgRenderer(QXmlStreamReader*",
        "QSvgRenderer::load(",
        "QSvgWidget::QSvgWidget(QString const&",
        "QSvgWidget::load(",
    };
    return readers;
}

// The sources whose objects may call a reader, and the readers each calls:
// they read only pictures embedded in the program or made by itself.
const std::map<std::string, std::set<std::string>>& trustedByPath()
{
    static const std::map<std::string, std::set<std::string>> allowed{
        // The pictures and icons embedded in the program (":/" paths only).
        {"View/Utility/Images/ResourceImagesCache.cpp",
         {"QImageReader::", "QIcon::QIcon(QString const&)", "QIcon::addFile("}},
        // The SVG icons embedded in the program.
        {"View/Widgets/PainterTransportButtons.cpp", {"QSvgRenderer::QSvgRenderer(QString const&"}},
        // Its preview, encoded by itself from pixels it holds.
        {"View/Dialogs/DialogSelectImage.cpp", {"QPixmap::loadFromData("}},
        // The embedded SVG icons of the message boxes (caution, error,
        // information), of the title bar (logo and device summary) and of
        // the device list's states, each a constant ":/" path.
        {"View/Dialogs/CustomMessageBox.cpp", {"QSvgWidget::load("}},
        {"View/Shell/TitleBar.cpp", {"QSvgWidget::QSvgWidget(QString const&", "QSvgWidget::load("}},
        {"View/Shell/CDeviceStatus.cpp", {"QSvgWidget::QSvgWidget(QString const&"}},
    };
    return allowed;
}

// The source a member of a library was compiled from ("CSetup.cpp.o" ->
// "View/Dialogs/CSetup.cpp"); a file name two folders share gives both.
std::string sourceOfMember(const std::string& member)
{
    const std::string name = member.substr(0, member.size() - std::string(".o").size());
    std::string sources;
    for (const fs::path& source : KioskSources::ofTheProgram()) {
        if (source.filename() == name)
            sources += (sources.empty() ? "" : " or ") + source.generic_string();
    }
    return sources.empty() ? member : sources;
}

} // namespace

TEST(PictureSourceRules, NoKioskSourceDecodesPictureBytes)
{
    const std::vector<fs::path> sources = KioskSources::ofTheProgram();
    ASSERT_GT(sources.size(), 100u);
    std::map<std::string, std::set<std::string>> found;
    for (const fs::path& source : sources) {
        const std::string text = KioskSources::textOf(source);
        for (const std::string& reader : pictureReaders()) {
            if (text.find(reader) != std::string::npos)
                found[source.generic_string()].insert(reader);
        }
    }
    EXPECT_EQ(found, trusted());
}

// Every object of the libraries the kiosk program links, read with nm: the
// functions each calls that read a picture by its path (or its bytes) are
// called only from the trusted places.
TEST(PictureSourceRules, NoKioskObjectReadsAPictureByPath)
{
    const QStringList archives = QStringLiteral(KIOSK_PROGRAM_ARCHIVES).split(QLatin1Char('|'));
    std::map<std::string, std::set<std::string>> found;
    std::size_t members = 0;
    for (const QString& archive : archives) {
        const std::string path = archive.toStdString();
        QProcess nm;
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("-C"), QStringLiteral("-A"), QStringLiteral("--undefined-only"), archive});
        ASSERT_TRUE(nm.waitForFinished(60000)) << "nm on " << path << ": " << nm.errorString().toStdString();
        ASSERT_EQ(nm.exitCode(), 0) << path << ": " << nm.readAllStandardError().toStdString();
        // "<archive>:<member>:   U <function>"
        std::set<std::string> seen;
        for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
            const std::string text = line.toStdString();
            if (text.rfind(path + ':', 0) != 0)
                continue;
            const std::size_t memberStart = path.size() + 1;
            const std::size_t memberEnd = text.find(':', memberStart);
            const std::size_t undefined = text.find(" U ", memberEnd);
            if (memberEnd == std::string::npos || undefined == std::string::npos)
                continue;
            const std::string member = text.substr(memberStart, memberEnd - memberStart);
            seen.insert(member);
            const std::string function = text.substr(undefined + 3);
            for (const std::string& reader : readersByPath()) {
                if (function.rfind(reader, 0) == 0)
                    found[sourceOfMember(member)].insert(reader);
            }
        }
        EXPECT_FALSE(seen.empty()) << archive.toStdString() << " lists no object";
        members += seen.size();
    }
    ASSERT_GT(members, 100u);
    EXPECT_EQ(found, trustedByPath());
}

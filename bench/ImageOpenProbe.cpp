// Opens one picture file the way a page shows a project image, for
// measuring time and memory with /usr/bin/time -v:
//
//   image_open_probe [--] FILE           the bounded reader of the image caches
//   image_open_probe --plain [--] FILE   the baseline: QPixmap::loadFromData at
//                                        the stored size, then scaled
//
// The picture is shown as a 400 x 300 page background (scaled, aspect ratio
// kept). Prints the size shown; a missing picture is 0x0.

#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Link/NoProjectLink.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include "ProbeCommandLine.h"

#include <cstdio>
#include <optional>

namespace {

// A project holding the one picture as image 1.
class OnePictureLink : public NoProjectLink
{
public:
    explicit OnePictureLink(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray imageData(int imageId) const override { return imageId == 1 ? m_bytes : QByteArray(); }
    std::vector<int> imageIds() const override { return {1}; }

private:
    QByteArray m_bytes;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ProbeCommandLine commandLine(QStringLiteral("Opens one picture file the way a page shows a project image."));
    commandLine.parser().addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The picture file."));
    const QCommandLineOption plain(QStringLiteral("plain"),
                                   QStringLiteral("The baseline: QPixmap::loadFromData at the stored size, then scaled."));
    commandLine.parser().addOption(plain);
    if (const std::optional<int> exitCode = commandLine.read(QCoreApplication::arguments(), 1, 1))
        return *exitCode;
    const QString path = commandLine.values().at(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 2;
    }
    const QByteArray bytes = file.readAll();
    QSize background;
    if (commandLine.parser().isSet(plain)) {
        QPixmap pixmap;
        pixmap.loadFromData(bytes);
        background = pixmap.isNull() ? QSize() : pixmap.scaled(400, 300, Qt::KeepAspectRatio).size();
    } else {
        OnePictureLink link(bytes);
        ImageLink::install(&link);
        const ScaledPixmapRef scaled = QZCFileImagesCacheWithScale::instance().scaledPixmap(
            "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", 1, Qt::KeepAspectRatio, 400, 300);
        background = scaled.isNull() ? QSize() : scaled->pixmap().size();
        ImageLink::install(nullptr);
    }
    std::printf("background %dx%d\n", background.width(), background.height());
    return 0;
}

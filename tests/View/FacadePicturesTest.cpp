// The facade's decode of a project's stored picture into a pixmap: done by
// a picture helper started for the call, never in this process; a picture
// that is refused, whose helper cannot start or never answers leaves the
// pixmap as it was, and the helper is gone once the call returns.

#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "Model/ImageInfo.h"
#include "Model/ImagesInfo.h"
#include "Model/ProjectConfig.h"
#include "Model/ProjectRoot.h"
#include "tests/Support/ChildProcesses.h"
#include "tests/Support/HostilePictures.h"

// Qt headers last: Qt's "slots" keyword would break the model's headers.
#include "tests/Support/PictureHelperSettings.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPixmap>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

using namespace HostilePictures;

TEST(FacadePictures, LoadImagePixmapDecodesThroughAHelperOrLeavesThePixmapAsItWas)
{
    const QColor before(Qt::magenta);
    const struct
    {
        const char* label;
        QByteArray bytes; // empty: an id the project has no image for
        std::string helper;
        std::chrono::milliseconds deadline;
        QSize decoded; // empty: the pixmap stays as it was
    } cases[] = {
        {"an ordinary PNG", pngBytes(40, 20, Qt::red), KIOSK_PICTURE_HELPER, std::chrono::seconds(60), QSize(40, 20)},
        {"an unknown id", QByteArray(), KIOSK_PICTURE_HELPER, std::chrono::seconds(60), QSize()},
        {"a JPEG declaring 30000 x 30000 (refused for its size)", declaredJpeg(30000, 30000), KIOSK_PICTURE_HELPER,
         std::chrono::seconds(60), QSize()},
        {"an SVG (a format outside the allow-list)", svgSquare("red"), KIOSK_PICTURE_HELPER, std::chrono::seconds(60),
         QSize()},
        {"a helper that never answers", QByteArray("hang"), KIOSK_MISBEHAVING_HELPER, std::chrono::seconds(2),
         QSize()},
        {"a helper that cannot be started", pngBytes(40, 20, Qt::red), "/nonexistent/dodazevuvPictureHelper",
         std::chrono::seconds(60), QSize()},
    };
    TRLN_Communications::DataManager registry;
    ControllerFacade facade(std::make_unique<QZCController>(registry));
    auto project = std::make_unique<ProjectRoot>();
    for (std::size_t id = 0; id < std::size(cases); ++id) {
        if (cases[id].bytes.isEmpty())
            continue;
        auto image = std::make_unique<ImageInfo>();
        image->ImageId = static_cast<int>(id);
        image->setData(reinterpret_cast<const unsigned char*>(cases[id].bytes.constData()),
                       static_cast<std::size_t>(cases[id].bytes.size()));
        project->Config->Images->append(std::move(image));
    }
    facade.controller().replaceProject(std::move(project), "", 1);
    for (std::size_t id = 0; id < std::size(cases); ++id) {
        SCOPED_TRACE(cases[id].label);
        const PictureHelperSettings settings(cases[id].helper, cases[id].deadline);
        QPixmap pixmap(3, 3);
        pixmap.fill(before);
        int length = -1;
        facade.loadImagePixmap(static_cast<int>(id), pixmap, &length);
        EXPECT_EQ(length, cases[id].bytes.size()) << "the bytes' count, whatever became of them";
        if (cases[id].decoded.isEmpty()) {
            EXPECT_EQ(pixmap.size(), QSize(3, 3));
            EXPECT_EQ(pixmap.toImage().pixelColor(1, 1), before);
        } else {
            EXPECT_EQ(pixmap.size(), cases[id].decoded);
            EXPECT_EQ(pixmap.toImage().pixelColor(1, 1), QColor(Qt::red));
        }
        EXPECT_TRUE(ChildProcesses::of(::getpid(), cases[id].helper).empty()) << "the helper was killed and reaped";
        // Without the out length the pixmap is decoded all the same.
        QPixmap again;
        facade.loadImagePixmap(static_cast<int>(id), again, nullptr);
        EXPECT_EQ(again.isNull() ? QSize() : again.size(), cases[id].decoded);
    }
}

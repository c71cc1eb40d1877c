// The X server tests run inside one QZCApplication on the xcb platform,
// connected to a private Xvfb that this program starts (listing the tests
// starts nothing). Without Xvfb the application runs offscreen and every
// test skips.
#include "tests/Support/KioskTestMain.h"
#include "tests/XServer/XServerTestSupport.h"

#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<XvfbServer> server;
    return runTestsInKioskApplication(argc, argv, [&server] {
        if (::testing::GTEST_FLAG(list_tests))
            return;
        server = std::make_unique<XvfbServer>(XServerTest::kScreenWidth, XServerTest::kScreenHeight);
        XServerTest::server() = server.get();
        if (!server->isRunning())
            return;
        qputenv("DISPLAY", server->display().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
    });
}

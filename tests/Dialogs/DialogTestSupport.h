/*
 * Puts a real controller and facade on a fake network for the dialog tests and points the shell's
 * global links at that facade. FacadeRig owns the whole chain, while FacadeLink and GlobalCounter
 * only borrow the facade and register themselves by pointer, so they have to be destroyed before
 * the rig. The free functions encode small pictures into a project and turn the event loop:
 * messagesDuring answers boxes while an action blocks, and waitFor pumps events until a condition
 * holds.
 */
#pragma once

#include "Controller/ControllerFacade.h"
#include "Controller/IGlobalObserver.h"
#include "Controller/QZCController.h"
#include "Model/ProjectRoot.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Link/NoProjectLink.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Support/ProjectFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DialogTest {

using namespace ControllerTest;

// A facade around a controller with a fake network watcher; the adapters it
// lists are the test's.
struct FacadeRig
{
    explicit FacadeRig(const std::string& application = QZCController::kKioskApplication, bool withSpec = false)
        : network(std::make_shared<FakeNetwork>())
    {
        // The adapter list is filled before initialize runs, so the controller starts with the
        // loopback adapter already there.
        network->setAdapters({loopbackAdapter()});
        auto controller = std::make_unique<QZCController>(registry);
        controller->setNetworkAddress(std::make_unique<FakeNetworkAddress>(network));
        controller->initialize(application);
        if (withSpec)
            controller->setDeviceSpec(loadSpec(KIOSK_DEMO_SPEC_FOLDER));
        // Ownership moves into the facade here; from now on the controller is reached only through
        // controller().
        facade = std::make_unique<ControllerFacade>(std::move(controller));
    }
    // The facade, and the controller inside it, goes first, while the registry and the network it
    // was built on still exist. Declaring facade as the last member gives the same order.
    ~FacadeRig() { facade.reset(); }

    QZCController& controller() { return facade->controller(); }
    void open(std::unique_ptr<ProjectRoot> project, int openType = 1)
    {
        controller().replaceProject(std::move(project), "", openType);
    }

    TRLN_Communications::DataManager registry;
    std::shared_ptr<FakeNetwork> network;
    std::unique_ptr<ControllerFacade> facade;
};

// The shell's link to the controller, forwarding what the dialogs' helpers
// (image cache, screen-lock registration, page units) ask to the facade.
class FacadeLink : public NoProjectLink
{
public:
    explicit FacadeLink(ControllerFacade& facade)
        : m_facade(facade)
    {
        // The links are installed before the reload because the image cache asks for its pictures
        // through them.
        install(this);
        QZCFileImagesCache::instance().reload();
    }
    // Clears the links instead of restoring earlier ones, so two FacadeLinks must not overlap: the
    // end of one would disconnect the other.
    ~FacadeLink() override { install(nullptr); }

    int mode() const override { return m_facade.getMode(); }
    std::pair<int, int> currentPanelAndPage() const override { return m_facade.getCurrentPanelAndPage(); }
    int addImage(const QByteArray& bytes) override
    {
        return m_facade.addImage(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size()));
    }
    void setImageName(int imageId, const std::string& name) override { m_facade.setImageName(imageId, name); }
    QByteArray imageData(int imageId) const override { return m_facade.getImageData(imageId); }
    std::string imageName(int imageId) const override { return m_facade.getImageName(imageId); }
    std::vector<int> imageIds() const override { return m_facade.getImageIds(); }
    void removeImage(int imageId) override { m_facade.removeImage(imageId); }

private:
    static void install(FacadeLink* link)
    {
        // One object serves three separate link slots; all three are set and cleared together so
        // that none keeps a pointer to a destroyed link.
        SessionLink::install(link);
        PanelLink::install(link);
        ImageLink::install(link);
    }

    ControllerFacade& m_facade;
};

// Counts the application-wide notifications the dialogs send.
class GlobalCounter : public IGlobalObserver
{
public:
    explicit GlobalCounter(ControllerFacade& facade)
        : m_facade(facade)
    {
        // The facade gets a plain pointer, which the destructor takes back; the counter therefore
        // has to end before the facade does.
        m_facade.addGlobalObserver(this);
    }
    ~GlobalCounter() override { m_facade.removeGlobalObserver(this); }
    void setupApplied() override { ++setups; }
    void networkSettingsChanged() override { ++networkChanges; }

    int setups = 0;
    int networkChanges = 0;

private:
    ControllerFacade& m_facade;
};

// A picture file's bytes in the given format.
inline QByteArray pictureBytes(int width, int height, const char* format = "PNG", QColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the fill makes the encoded bytes repeatable.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Changes only the project's configuration. A test that wants the image cache to know the picture
// has to reload the cache afterwards.
inline void addPicture(ProjectConfig& config, int id, int width = 8, int height = 6)
{
    const QByteArray bytes = pictureBytes(width, height);
    ProjectFixture::addImage(config, id, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// Runs the action and answers Yes to every message box it opens (a box
// without a Yes button simply closes); the texts shown, in order.
inline std::vector<QString> messagesDuring(const std::function<void()>& action)
{
    std::vector<QString> texts;
    // A modal box blocks the action in an event loop of its own. The timer keeps firing inside
    // that loop, which is how the box gets answered before action() returns.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        // Other kinds of modal dialog are left alone, so an action that opens one needs something
        // else to close it.
        if (auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->textLabel()->text());
            box->clickedYes();
        }
    });
    timer.start();
    action();
    timer.stop();
    return texts;
}

// Processes events until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    // The condition is tested before the clock, so one that already holds succeeds without
    // handling any event. A condition that is never true turns the call into a plain timed event
    // pump.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace DialogTest

/*
 * Gathers the keyboard guard, the graphics tests, the shared-memory hand-over and the kiosk core
 * check. The guard functions share one static pointer, which is both the owner of the filter and
 * the record that it is installed.
 */
#include "View/Utility/System/OperatingSystemServices.h"

#include "Platform/SharedMemory.h"
#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/System/GraphicsProbe.h"
#include "View/Utility/Access/KioskKeyFilter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>

#include <memory>

namespace Common {

namespace {

constexpr std::size_t containerHeaderSize = 16;

std::unique_ptr<KioskKeyFilter>& keyboardGuard()
{
    static std::unique_ptr<KioskKeyFilter> guard;
    return guard;
}

} // namespace

void installKioskKeyboardHook()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application nothing is created, so a later call can still install the guard.
    if (keyboardGuard() || !application)
        return;
    keyboardGuard() = std::make_unique<KioskKeyFilter>();
    // Qt does not take ownership of an event filter; keyboardGuard() keeps it alive.
    application->installEventFilter(keyboardGuard().get());
}

int removeKioskKeyboardHook()
{
    if (!keyboardGuard())
        return 0;
    // The application may already be gone; the guard is then still destroyed and 1 returned.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(keyboardGuard().get());
    keyboardGuard().reset();
    return 1;
}

bool isKioskKeyboardHookInstalled()
{
    return keyboardGuard() != nullptr;
}

bool isDirect3D11Available()
{
    // With OpenGL 2 this is false while openGLMajorVersion() is true; a failed probe gives 0 and
    // fails both.
    return GraphicsProbe::openGLMajorVersion() >= 3;
}

bool openGLMajorVersion()
{
    return GraphicsProbe::openGLMajorVersion() >= 2;
}

bool openProjectFromSharedMemory(const QStringList& arguments)
{
    if (arguments.size() != 3 || arguments.at(1).isEmpty())
        return false;
    // An unreadable count becomes 0 and so falls under the header-size check below, which also
    // refuses counts such as 15.
    const std::size_t byteCount = Platform::SharedMemory::parseByteCount(arguments.at(2).toStdString()).value_or(0);
    if (byteCount < containerHeaderSize) {
        qWarning("Shared-memory hand-over refused: the byte count \"%s\" is not a project size",
                 qPrintable(arguments.at(2)));
        return false;
    }
    const Platform::SharedMemory::Result copy =
        Platform::SharedMemory::readCopy(arguments.at(1).toStdString(), byteCount);
    if (copy.failure != Platform::SharedMemory::Failure::None) {
        qWarning("Shared-memory hand-over refused: \"%s\" cannot be read with %zu bytes",
                 qPrintable(arguments.at(1)), byteCount);
        return false;
    }
    // Reached only with a complete read; the session's own answer is passed on.
    return SessionLink::current().openProjectFromData(copy.bytes);
}

bool isKioskCoreInstalled()
{
    return QFileInfo::exists(QCoreApplication::applicationDirPath()
                             + QStringLiteral("/DUZized/qzkioskcore/qzkioskcore.exe"));
}

} // namespace Common

// The baseline of the kiosk's start-up bench: the plainest Qt program that
// does what the kiosk shows an operator at start-up. It shows a dialog with
// a code field and OK / Cancel; once the dialog is accepted, a full-screen
// graphics view with as many plain rectangles as the page has widgets
// (argument 1). It writes the kiosk's start-up marks, each once its frame
// has been painted and flushed:
//   frame dialog <monotonic ns> <process CPU ns> <peak resident KiB>
//   frame page <monotonic ns> <process CPU ns> <peak resident KiB>
// and then runs until it is ended (SIGTERM).

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "ProbeCommandLine.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

namespace {

long long nanoseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Writes the mark once the paint under way has been flushed.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget* painted, const char* what) : m_painted(painted), m_what(what)
    {
        painted->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_painted && event->type() == QEvent::Paint) {
            m_painted->removeEventFilter(this);
            const char* what = m_what;
            QTimer::singleShot(0, [what] {
                rusage usage {};
                getrusage(RUSAGE_SELF, &usage);
                std::fprintf(stderr, "frame %s %lld %lld %ld\n", what, nanoseconds(CLOCK_MONOTONIC),
                             nanoseconds(CLOCK_PROCESS_CPUTIME_ID), usage.ru_maxrss);
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    QWidget* m_painted;
    const char* m_what;
};

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    // Plain raster windows: the fast way to put a dialog on screen, without
    // the OpenGL driver a window that may hold OpenGL children loads.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication application(argc, argv);
    // Read as the kiosk reads its own: with Qt's parser.
    ProbeCommandLine commandLine(QStringLiteral("The plainest Qt program that shows what the kiosk shows at start-up."));
    commandLine.parser().addPositionalArgument(QStringLiteral("ITEMS"), QStringLiteral("Rectangles on the page (0)."),
                                               QStringLiteral("[ITEMS]"));
    if (const std::optional<int> exitCode = commandLine.read(QCoreApplication::arguments(), 0, 1))
        return *exitCode;
    const std::optional<long long> count =
        commandLine.values().isEmpty() ? 0 : ProbeCommandLine::number(commandLine.values().at(0), 0);
    if (!count || *count > std::numeric_limits<int>::max())
        return commandLine.refuse(QStringLiteral("ITEMS is a count of rectangles."));
    const int items = static_cast<int>(*count);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Enter code"));
    auto* code = new QLineEdit;
    code->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(code);
    layout->addWidget(buttons);
    FirstPaint dialogPainted(&dialog, "dialog");
    if (dialog.exec() != QDialog::Accepted)
        return 1;

    QGraphicsScene scene(0, 0, 1024, 768);
    for (int i = 0; i < items; ++i)
        scene.addRect((i % 40) * 25, (i / 40) * 30, 24, 28, QPen(Qt::black), QBrush(Qt::darkCyan));
    QGraphicsView view(&scene);
    FirstPaint pagePainted(view.viewport(), "page");
    view.setGeometry(QGuiApplication::primaryScreen()->geometry());
    view.showFullScreen();
    view.fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
    return QApplication::exec();
}

#pragma once

// Whether text from outside (a controller file, a device) shows as typed
// where Qt guesses between plain and rich text: the text Qt shows, worked
// out the way Qt shows it, and a watch on the picture file that the text's
// picture tag names, which notices Qt reading it.

#include "tests/Support/TemporaryFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ShownLiterally {

// Outside text that Qt would take for rich text: a picture tag, markup and
// an entity. The picture is named relative to the current folder (a file's
// name holds no '/'), which a PictureFolder makes its own.
inline const QString& text()
{
    static const QString outside = QStringLiteral("<img src=x.png> <b>bold</b> &amp;");
    return outside;
}

// The same for a file's name, which cannot hold the closing tag's '/'.
inline const QString& fileName()
{
    static const QString outside = QStringLiteral("<img src=x.png> <b>bold &amp;");
    return outside;
}

// A private folder, current while the object lives, holding the picture
// x.png that the outside text names, and a watch that notices any opening
// or reading of it.
class PictureFolder
{
public:
    PictureFolder()
        : m_previous(QDir::currentPath())
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = QString::fromStdString((m_folder.path() / "x.png").string());
        if (!picture.save(path))
            throw std::runtime_error("cannot write the watched picture");
        m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_watch < 0 || ::inotify_add_watch(m_watch, path.toLocal8Bit().constData(), IN_OPEN | IN_ACCESS) < 0)
            throw std::runtime_error("cannot watch the picture");
        QDir::setCurrent(QString::fromStdString(m_folder.path().string()));
    }
    ~PictureFolder()
    {
        QDir::setCurrent(m_previous);
        ::close(m_watch);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    const std::filesystem::path& path() const { return m_folder.path(); }

    // Whether the picture was opened or read since the last call.
    bool pictureRead()
    {
        bool read = false;
        char events[4096];
        while (::read(m_watch, events, sizeof events) > 0)
            read = true;
        return read;
    }

private:
    TemporaryFolder m_folder{"shown_literally"};
    QString m_previous;
    int m_watch = -1;
};

// What a label shows of its text, as Qt shows it: the text itself when Qt
// takes it for plain text, the text of the rich document it makes of it
// otherwise (a picture tag shows nothing, markup and entities are read).
inline QString shownBy(const QLabel& label)
{
    const bool rich =
        label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!rich)
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// What a menu shows of an entry's text: "&&" shows one ampersand, a single
// one marks the next character as the shortcut and does not show.
inline QString shownBy(const QAction& entry)
{
    QString shown;
    const QString text = entry.text();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// Rests the pointer on the widget at `at` as a user would, so that the
// widget shows its tool tip; the label Qt shows the tip in, or nothing.
inline QLabel* toolTipAt(QWidget& widget, const QPoint& at)
{
    QHelpEvent rest(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &rest);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            return qobject_cast<QLabel*>(top);
    }
    return nullptr;
}

// Every label inside the widget whose text holds `part`.
inline std::vector<QLabel*> labelsHolding(QWidget& top, const QString& part)
{
    std::vector<QLabel*> found;
    for (QLabel* label : top.findChildren<QLabel*>()) {
        if (label->text().contains(part))
            found.push_back(label);
    }
    return found;
}

// Draws each visible window of the program, as the screen would show them
// (rich text reads its pictures when it is laid out and drawn).
inline void drawEveryWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            top->grab();
    }
}

// One place that shows outside text: what it is, and what Qt shows there.
struct Shown
{
    std::string where;
    QString text;
};

inline Shown shownLabel(const std::string& where, const QLabel* label)
{
    return {where, label ? shownBy(*label) : QStringLiteral("(no label)")};
}

// The tool tip a pointer resting on the widget's middle (or on `at`) shows.
inline Shown shownToolTip(const std::string& where, QWidget& widget, QPoint at = QPoint(-1, -1))
{
    const QLabel* tip = toolTipAt(widget, at.x() < 0 ? widget.rect().center() : at);
    return {where + " (tool tip)", tip ? shownBy(*tip) : QStringLiteral("(no tool tip)")};
}

// Each place shows the whole outside text as typed, and drawing every
// window read no picture since the folder was last asked.
inline void expectShownLiterally(const std::vector<Shown>& places, const QString& outside, PictureFolder& folder)
{
    drawEveryWindow();
    EXPECT_FALSE(folder.pictureRead()) << "Qt read the picture the outside text names";
    EXPECT_FALSE(places.empty());
    for (const Shown& place : places)
        EXPECT_TRUE(place.text.contains(outside)) << place.where << " shows \"" << place.text.toStdString() << "\"";
}

} // namespace ShownLiterally

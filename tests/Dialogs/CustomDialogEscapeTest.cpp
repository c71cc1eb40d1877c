// Escape on the frame every dialog of the shell is built on: only a press
// and a release that both reach the dialog close it.
#include "View/Dialogs/CustomDialog.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <vector>

namespace {

class FrameDialog : public CustomDialog
{
public:
    FrameDialog()
        : CustomDialog(nullptr, false, false)
    {
        setContentLayout(new QVBoxLayout);
    }
    double aspectRatio() const override { return 0; }
};

enum class Key { Press, Release, RepeatedPress, RepeatedRelease, HideAndShow };

void apply(FrameDialog& dialog, Key key)
{
    if (key == Key::HideAndShow) {
        dialog.hide();
        dialog.show();
        return;
    }
    const bool press = key == Key::Press || key == Key::RepeatedPress;
    const bool repeated = key == Key::RepeatedPress || key == Key::RepeatedRelease;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), repeated);
    QCoreApplication::sendEvent(&dialog, &event);
}

} // namespace

// A sender that routes each key event to the window with the focus at that
// moment must find the dialog still open for the release of its press:
// closing on the press would send the release astray and leave the key held
// down in the window system.
TEST(CustomDialogEscape, OnlyAPressAndItsReleaseInTheDialogRejectIt)
{
    struct Case
    {
        const char* what;
        std::vector<Key> keys;
        bool rejected;
    };
    const Case cases[] = {
        {"pressed and released", {Key::Press, Key::Release}, true},
        {"pressed, not yet released", {Key::Press}, false},
        {"held down since before the dialog showed",
         {Key::RepeatedPress, Key::RepeatedRelease, Key::RepeatedPress, Key::RepeatedRelease},
         false},
        {"released after a press another window took", {Key::Release}, false},
        {"pressed before the dialog hid, released once it showed again",
         {Key::Press, Key::HideAndShow, Key::Release},
         false},
        {"held down, then pressed and released anew",
         {Key::RepeatedPress, Key::RepeatedRelease, Key::Press, Key::Release},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDialog dialog;
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.show();
        for (const Key key : c.keys)
            apply(dialog, key);
        EXPECT_EQ(dialog.isVisible(), !c.rejected);
        EXPECT_EQ(rejected.count(), c.rejected ? 1 : 0);
        if (c.rejected) {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    }
}

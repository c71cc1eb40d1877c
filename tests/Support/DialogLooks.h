#pragma once

#include "View/Dialogs/CustomDialog.h"
#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Utility/Controls/ClickableLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QCheckBox>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// What an operator sees of a shown dialog's frame and contents, checked the
// same way for every dialog and pop-up of the kiosk.
namespace DialogLooks {

inline std::string describe(const QWidget& widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    const QWidget* parent = widget.parentWidget();
    return std::string(widget.metaObject()->className()) + " \"" + text.toStdString() + "\" in "
        + (parent ? parent->metaObject()->className() : "nothing");
}

namespace detail {

// Where the title starts in a bar without a "Back" label as wide as `bar`:
// the place every dialog shows its title.
inline int plainTitleLeft(const CustomDialogTitleBar& bar)
{
    CustomDialogTitleBar plain(false);
    plain.setAttribute(Qt::WA_DontShowOnScreen);
    plain.setTitle(bar.title());
    plain.resize(bar.size());
    plain.show();
    return plain.titleLabel()->x();
}

} // namespace detail

// A bar over the dialog shows what the dialog is: its own title bar shows a
// title, and so does the window system's bar of a dialog that has one; the
// window's title (what a task list or the window system reads) is never
// empty while a bar shows. A frameless window without a bar of its own
// needs none. Its own bar shows the title at the left, where every dialog
// shows it, or right after the "Back" label while one shows.
inline void expectTitled(const QDialog& dialog)
{
    const auto* custom = qobject_cast<const CustomDialog*>(&dialog);
    const bool ownBar = custom && custom->titleBar() && custom->titleBar()->isVisible();
    const Qt::WindowType type = dialog.windowType();
    const bool systemBar = !dialog.testAttribute(Qt::WA_DontShowOnScreen)
        && !(dialog.windowFlags() & Qt::FramelessWindowHint) && (type == Qt::Dialog || type == Qt::Window);
    if (ownBar) {
        const CustomDialogTitleBar& bar = *custom->titleBar();
        EXPECT_FALSE(bar.title().trimmed().isEmpty()) << "its title bar shows a title";
        EXPECT_FALSE(bar.titleLabel()->text().trimmed().isEmpty()) << "shown in the bar";
        const int left = detail::plainTitleLeft(bar);
        const QRect title = bar.titleLabel()->geometry();
        const QLabel* back = bar.backLabel();
        if (back && back->isVisibleTo(&bar)) {
            const int gap = title.left() - back->geometry().right() - 1;
            EXPECT_TRUE(gap >= 0 && gap <= left)
                << "the title follows the Back label: " << gap << " pixels after it, at most " << left;
        } else {
            EXPECT_EQ(title.left(), left) << "the title stands at the left of the bar, as in every dialog";
        }
        EXPECT_TRUE(bar.titleLabel()->alignment() & Qt::AlignLeft) << "the title's text is left-aligned";
    }
    if (ownBar || systemBar) {
        EXPECT_FALSE(dialog.windowTitle().trimmed().isEmpty()) << "the window's title";
    }
}

namespace detail {

// The widgets that show a text or a choice of their own: labels with a text
// and buttons. The title bar's title is left out: it is elided to the room
// beside the close button on purpose, and checked by expectTitled.
inline std::vector<const QWidget*> textWidgets(const QWidget& dialog)
{
    const auto* custom = qobject_cast<const CustomDialog*>(&dialog);
    const QLabel* title = custom && custom->titleBar() ? custom->titleBar()->titleLabel() : nullptr;
    std::vector<const QWidget*> found;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&dialog) || widget == title)
            continue;
        const auto* label = qobject_cast<const QLabel*>(widget);
        if ((label && !label->text().isEmpty()) || qobject_cast<const QAbstractButton*>(widget))
            found.push_back(widget);
    }
    return found;
}

inline QRect inDialog(const QWidget& dialog, const QWidget& widget)
{
    return {widget.mapTo(&dialog, QPoint(0, 0)), widget.size()};
}

} // namespace detail

// Nothing the shown dialog holds in a scrolling view runs past the view's
// right edge: no view scrolls sideways (a text view wraps its lines to its
// width), and each column of a tree or table shows whole inside its view,
// at least as wide as its heading and its cells need.
inline void expectNothingCutSideways(const QWidget& dialog)
{
    for (const QAbstractScrollArea* area : dialog.findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisibleTo(&dialog))
            continue;
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << describe(*area) << " scrolls sideways";
        const auto* tree = qobject_cast<const QTreeView*>(area);
        if (!tree)
            continue;
        const QHeaderView& header = *tree->header();
        const QAbstractItemView& view = *tree;
        for (int column = 0; column < header.count(); ++column) {
            if (header.isSectionHidden(column))
                continue;
            const std::string name = describe(*area) + " column \""
                                   + tree->model()->headerData(column, Qt::Horizontal).toString().toStdString() + "\"";
            const int needed = std::max(header.sectionSizeHint(column), view.sizeHintForColumn(column));
            EXPECT_GE(header.sectionSize(column), needed) << name << " is as wide as its heading and cells";
            EXPECT_GE(header.sectionViewportPosition(column), 0) << name << " starts inside the view";
            EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column), tree->viewport()->width())
                << name << " ends inside the view";
        }
    }
}

// Every label and button the shown dialog holds has the room its text needs
// in the kiosk's fonts: at least as wide and as high as its size hint (a
// label that wraps, as high as its lines at its width), no two of them
// overlap, and choices side by side (radio buttons, check boxes) stand at
// least the style's spacing apart, so that one's text never runs against
// the next one's indicator; its scrolling views cut nothing at their right
// edge (expectNothingCutSideways).
inline void expectRoomForChildren(const QWidget& dialog)
{
    expectNothingCutSideways(dialog);
    const std::vector<const QWidget*> widgets = detail::textWidgets(dialog);
    for (const QWidget* widget : widgets) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label && label->wordWrap()) {
            // A text that wraps needs the height of its lines at the width
            // it has (its size hint is a narrower guess).
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << describe(*label) << " shows every line of its text";
            continue;
        }
        const QSize hint = widget->sizeHint();
        EXPECT_GE(widget->width(), hint.width()) << describe(*widget) << " is as wide as its text needs";
        EXPECT_GE(widget->height(), hint.height()) << describe(*widget) << " is as high as its text needs";
    }
    const int spacing = dialog.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const auto isChoice = [](const QWidget* widget) {
        return qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget);
    };
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const QWidget& a = *widgets[i];
            const QWidget& b = *widgets[j];
            // A widget inside another (a label on a button) is not beside it.
            if (a.isAncestorOf(&b) || b.isAncestorOf(&a))
                continue;
            const QRect ra = detail::inDialog(dialog, a);
            const QRect rb = detail::inDialog(dialog, b);
            EXPECT_FALSE(ra.intersects(rb)) << describe(a) << " and " << describe(b) << " overlap";
            const bool sameRow = ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
            if (sameRow && (isChoice(&a) || isChoice(&b))) {
                const int gap = ra.left() < rb.left() ? rb.left() - ra.right() - 1 : ra.left() - rb.right() - 1;
                EXPECT_GE(gap, spacing) << describe(a) << " and " << describe(b) << " stand apart";
            }
        }
    }
}

} // namespace DialogLooks

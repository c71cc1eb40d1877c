// The list buttons (contact list, recent calls, dialer, track list) against
// a recording controller link, on a scene that no view shows: what a touch
// and the pop-ups send, how delivered lists become rows, and the factories.

#include "Model/Designs/AlbumArtWidgetInfo.h"
#include "Model/Designs/ContactListButtonWidgetInfo.h"
#include "Model/Designs/TrackListButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/QZCApplication.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/ButtonControlContactList.h"
#include "View/Widgets/ButtonControlDialer.h"
#include "View/Widgets/ButtonControlRecentList.h"
#include "View/Widgets/ButtonControlTrackList.h"
#include "View/Utility/Controls/ClickableLabel.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/DelegateControlModeList.h"
#include "View/Widgets/DelegateContactList.h"
#include "View/Widgets/DelegateRecentList.h"
#include "View/Widgets/DialogControlModeList.h"
#include "View/Widgets/DialogDialer.h"
#include "View/Widgets/ListPopupModel.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "tests/Support/DialogLooks.h"
#include "tests/Widgets/ListPopupChecks.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QApplication>
#include <QGraphicsView>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

using Lines = std::vector<std::string>;

// These strings choose the kind of widget to build or the factory to look up. Where the tests
// compare one of them, a std::string stands on one side, so the text is compared and not the
// pointer.
const char* const trackList = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON";
const char* const contactList = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON";
const char* const recentList = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON";
const char* const dialer = "ID_RESSTR_WIDGETTYPE_DIALER";
const char* const sourceAndPgm = "ID_RESSTR_WIDGETTYPE_SOURCEANDPGMBUTTON";
const char* const albumArt = "ID_RESSTR_WIDGETTYPE_ALBUMART";

// An SD entry: a file unless `folder`; `index` is the device's number.
DictionaryType entry(const std::string& name, int index, bool folder = false)
{
    // The folder and file flags are exact opposites, so an entry built here carries one of the
    // two. A test that needs an entry offering nothing must clear the file flag afterwards. The
    // index comes back in the request for the entry: entry("Jazz", 21, true) touched gives "list 2
    // 21 7", whatever row it stands on.
    DictionaryType row;
    row.set(WidgetKey::ListEntryName, 0, name);
    row.set(WidgetKey::ListEntryFolder, 0, folder);
    row.set(WidgetKey::ListEntryFile, 0, !folder);
    row.set(WidgetKey::ListEntryIndex, 0, index);
    return row;
}

// A list page of `count` entries at path "/p", rows named "e<i>" from offset.
DictionaryType page(int count, int offset, int rows, const std::string& path = "/p", bool atRoot = true)
{
    // The count is that of the whole folder, while the rows are just the part this delivery
    // carries: page(30, 0, 8) announces 30 entries and brings e0 to e7. Nothing checks that the
    // rows fit the count, and some tests use that: page(8, 6, 3) brings e6 to e8 for a folder that
    // ends at row 7.
    DictionaryType info;
    info.set(WidgetKey::ListInfoAtRoot, 0, atRoot);
    info.set(WidgetKey::ListInfoCount, 0, count);
    info.set(WidgetKey::ListInfoOffset, 0, offset);
    // Rows count from 0, so -1 names none of them as the current one.
    info.set(WidgetKey::ListInfoCurrent, 0, -1);
    info.set(WidgetKey::ListInfoPath, 0, path);
    DictionaryTypeList items;
    for (int i = 0; i < rows; ++i)
        items.push_back(entry("e" + std::to_string(offset + i), offset + i));
    info.set(WidgetKey::ListItems, 0, items);
    return info;
}

// Takes the page by value, so the caller's dictionary stays as it was. Setting the items again
// replaces the rows that page() made, while count, offset and path remain; callers therefore pass
// a page with 0 rows and must give the matching count themselves.
DictionaryType withRows(DictionaryType info, const DictionaryTypeList& rows)
{
    info.set(WidgetKey::ListItems, 0, rows);
    return info;
}

// One row serves both call lists, because it holds the contact keys and the recent call keys
// together. The prefix of a number tells which field it was read from: for "b", "w-b" is the work
// number of a contact and "n-b" the number of a recent call.
DictionaryType callRow(const std::string& name, const std::string& kind, const std::string& type = "incoming")
{
    DictionaryType row;
    row.set(WidgetKey::ContactName, 0, name);
    row.set(WidgetKey::RecentName, 0, name);
    row.set(WidgetKey::ContactMobile, 0, std::string("m-") + name);
    row.set(WidgetKey::ContactWork, 0, std::string("w-") + name);
    row.set(WidgetKey::ContactHome, 0, std::string("h-") + name);
    row.set(WidgetKey::ContactDefault, 0, kind);
    row.set(WidgetKey::RecentNumber, 0, std::string("n-") + name);
    row.set(WidgetKey::RecentType, 0, type);
    return row;
}

// A call list carries neither count, offset nor path, unlike a folder page: the delivery is the
// whole list, and the number of its rows is the count.
DictionaryType callList(const DictionaryTypeList& rows)
{
    DictionaryType list;
    list.set(WidgetKey::ListItems, 0, rows);
    return list;
}

// The usual order in a test is build, then setState(true), then a delivery through
// dictionaryValueChanged, then touch. Results are copied into locals while the pop-up is open and
// checked after touch has returned, when the modal loop is over.
class ListButtonFixture : public ::testing::Test
{
protected:
    // A list button of the type bound to device 7, address "A0"; a scene
    // without a view, so every pop-up has no parent.
    template <class Control>
    Control& build(const std::string& type, bool assigned = true)
    {
        DictionaryType properties = DefaultWidgetProperties::defaultWidgetProperties(type);
        properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 100);
        properties.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 50);
        // Device 7 and address "A0" have to agree with the values that setState and setEmergency
        // look up, and they are the "7" and "7 A0" at the end of the recorded requests. Without
        // them the button has no device, which is the case of a touch that opens nothing.
        if (assigned) {
            properties.set(WIDGET_CONTROL_DEVICEID, 0, 7);
            properties.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("A0"));
            properties.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("List"));
        }
        // A second build in the same test replaces the button: the new widget is created first,
        // then reset deletes the old one. Tests that build in a loop therefore go on with the
        // reference from the latest build.
        button.reset(static_cast<Button*>(createWidget(properties, true).release()));
        scene.addItem(button.get());
        // Calls queued while the button was created run before the events are cleared, so that
        // requests from the set-up do not turn up among those a test expects.
        processQueuedCalls();
        link.clearEvents();
        auto* control = dynamic_cast<Control*>(button->widgetControl());
        // The function returns a reference and has no null to give back, so a control of another
        // kind ends the test with an exception, which the test framework reports as a failure.
        if (!control)
            throw std::runtime_error("no control of the kind");
        return *control;
    }

    void setState(bool online)
    {
        // The state is reported the way a device would report it, through the observers registered
        // for the address, and not by a call on the control. The queued calls run before this
        // returns, so a caller can check the result at once, even inside an open pop-up.
        link.registry.forEachObserver(7, "A0", [&](IParamObserver& observer) {
            if (online)
                observer.notifyOnline(7);
            else
                observer.notifyOffline(7);
        });
        processQueuedCalls();
    }

    void setEmergency(bool emergency)
    {
        // An emergency is reported apart from the online state: after the clearing call an online
        // button shows its own page again without another setState(true).
        link.registry.forEachObserver(7, "A0", [&](IParamObserver& observer) {
            if (emergency)
                observer.notifyEmergency(7);
            else
                observer.notifyEmergencyCleared(7);
        });
        processQueuedCalls();
    }

    // Touches the button; `whileOpen` runs inside the pop-up's modal loop.
    bool touch(const std::function<void(QDialog&)>& whileOpen)
    {
        // Returns whether a pop-up appeared at all, hence the ASSERT_TRUE around most calls and
        // the EXPECT_FALSE for an unassigned button. The call blocks until the pop-up's modal loop
        // has ended. The callback need not close the pop-up; many callbacks leave it open.
        return withModalPopup<QDialog>(
            [&] {
                // Press and release fall on the same point, which lies inside the button of 100 by
                // 50, so the pair counts as a touch. The queued calls run afterwards so that a
                // pop-up opened by a queued call still opens within this step.
                button->widgetControl()->handlePress({10, 10});
                button->widgetControl()->handleRelease({10, 10});
                processQueuedCalls();
            },
            whileOpen);
    }

    // Members are destroyed in reverse order, so the order here matters. The button goes first and
    // takes itself out of the scene; were the scene destroyed first, it would delete the button as
    // one of its items and the unique_ptr would delete it again. The link outlives both, so a
    // button can still reach it while it is being destroyed.
    RecordingControllerLink link;
    QGraphicsScene scene;
    std::unique_ptr<Button> button;
};

// ---- Track list: paging and placeholder rows ----

struct PagingCase
{
    // Becomes the last part of the generated test's name, so it must be unique and consist of
    // letters, digits and underscores.
    const char* name;
    // Given to one and the same control in this order, so a later delivery meets the rows and the
    // path that the earlier ones left.
    std::vector<DictionaryType> deliveries;
    int loadAround; // -1: none after the deliveries
    Lines requests; // after the deliveries' own requests were cleared, or all when loadAround is -1
    // A sample of rows with the name expected for each; rows not listed here are not checked. An
    // empty list means that the case is about the requests alone.
    std::vector<std::pair<int, std::string>> names;
};

class TrackListPaging : public ListButtonFixture, public ::testing::WithParamInterface<PagingCase>
{
};

TEST_P(TrackListPaging, RowsAndRequests)
{
    const PagingCase& c = GetParam();
    auto& control = build<ButtonControlTrackList>(trackList);
    // The deliveries go straight to the control. No device is reported online and no pop-up is
    // opened, so the requests seen here come from the paging alone.
    for (const DictionaryType& delivery : c.deliveries)
        control.dictionaryValueChanged(nullptr, 0, delivery);
    if (c.loadAround >= 0) {
        // Drops what the deliveries themselves asked for, so that the comparison below sees the
        // requests of the scrolling and nothing else.
        link.clearEvents();
        control.loadItemsAround(c.loadAround);
    }
    EXPECT_EQ(link.events(), c.requests);
    for (const auto& [row, name] : c.names)
        EXPECT_EQ(control.itemName(row), name) << "row " << row;
}

// A folder of 100 entries with e0 to e39 delivered, which is five full chunks of eight; rows 40 to
// 99 are still placeholders.
DictionaryType loaded100()
{
    return page(100, 0, 40);
}

// A request reads operation, first row, device: "list 8 16 7" asks device 7 for the chunk from row
// 16. Chunks hold eight rows. With 8 of 30 rows present the chunks at 8, 16 and 24 follow; with 8
// of 20 those at 8 and 16, since 24 lies past the end. A delivery is taken whole or not at all:
// offset 6 plus 3 rows makes 9, more than 8, and is dropped, while 5 plus 3 fits. Whether a row is
// loaded must not be judged by its text, as an entry may be named "Loading...".
INSTANTIATE_TEST_SUITE_P(
    ListButtons, TrackListPaging,
    ::testing::Values(
        PagingCase {"NewFolderAsksForTheNextThreeChunks", {page(30, 0, 8)}, -1,
                    {"list 8 8 7", "list 8 16 7", "list 8 24 7"}, {{7, "e7"}, {8, "Loading..."}, {29, "Loading..."}}},
        PagingCase {"ScrollingAsksFromTheFirstMissingChunk", {loaded100()}, 37,
                    {"list 8 40 7", "list 8 48 7", "list 8 56 7"}, {{39, "e39"}, {40, "Loading..."}}},
        PagingCase {"ChunksStopAtTheFolderEnd", {page(20, 0, 8)}, -1, {"list 8 8 7", "list 8 16 7"}, {}},
        PagingCase {"NegativeOffsetIsDropped", {page(8, 0, 0), withRows(page(8, -2, 0), {entry("x", 0), entry("y", 1), entry("z", 2)})}, -1,
                    {"list 8 0 7"}, {{0, "Loading..."}, {1, "Loading..."}}},
        PagingCase {"RowsRunningPastTheEndAreDropped", {page(8, 0, 0), page(8, 6, 3)}, -1, {"list 8 0 7"},
                    {{6, "Loading..."}, {7, "Loading..."}}},
        PagingCase {"RowsThatFitExactlyAreWritten", {page(8, 0, 0), page(8, 5, 3)}, -1, {"list 8 0 7"},
                    {{4, "Loading..."}, {5, "e5"}, {7, "e7"}}},
        PagingCase {"AnEntryNamedLoadingIsNotAskedForAgain",
                    {withRows(page(8, 0, 0), {entry("Loading...", 0), entry("a", 1), entry("b", 2), entry("c", 3),
                                              entry("d", 4), entry("e", 5), entry("f", 6), entry("g", 7)})},
                    0, {}, {{0, "Loading..."}, {1, "a"}}},
        PagingCase {"SamePathOtherCountRebuilds", {page(8, 0, 8), page(9, 0, 0)}, -1, {"list 8 0 7", "list 8 8 7"},
                    {{0, "Loading..."}, {8, "Loading..."}}},
        PagingCase {"SamePathAndCountOnlyFills", {page(16, 0, 8), page(16, 8, 8)}, -1, {"list 8 8 7"},
                    {{0, "e0"}, {15, "e15"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Track list: what the pop-up sends ----

TEST_F(ListButtonFixture, TrackListFolderFileAndBackSendTheirRequests)
{
    auto& control = build<ButtonControlTrackList>(trackList);
    setState(true);
    // The folder is not at the root, which is what makes Back visible. The entry numbers 21 to 23
    // differ from the rows 0 to 2, so a request that carried the row would be noticed.
    DictionaryType folder = withRows(page(3, 0, 0, "/music", false),
                                     {entry("Jazz", 21, true), entry("Song", 22), entry("Note", 23)});
    // The rows are taken out as a copy, changed, and put back with set below; changing the copy
    // alone would not reach the delivery.
    DictionaryTypeList rows = anyCastDictionaryListOrEmpty(folder.get(WidgetKey::ListItems));
    rows[2].set(WidgetKey::ListEntryFile, 0, false); // offers nothing
    folder.set(WidgetKey::ListItems, 0, rows);
    control.dictionaryValueChanged(nullptr, 0, folder);
    link.clearEvents();

    bool stillOpenAfterNote = false, disabledAfterFolder = false, enabledByAnswer = false, backShown = false;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        auto& popup = static_cast<DialogControlModeList&>(dialog);
        backShown = popup.titleBar()->backLabel()->isVisibleTo(&popup);
        // An entry that is neither folder nor file: the touch sends nothing and the pop-up stays
        // open, which is why there is no request for 23 in the expected list.
        chooseRow(*popup.listView(), 2);
        stillOpenAfterNote = popup.isVisible();
        // A folder touch leaves the pop-up open but disables the list until the device answers, so
        // the next steps depend on the delivery that follows.
        chooseRow(*popup.listView(), 0);
        disabledAfterFolder = !popup.listView()->isEnabled() && popup.isWaitingForAnswer();
        control.dictionaryValueChanged(nullptr, 0, page(2, 0, 2, "/music/Jazz", false));
        enabledByAnswer = popup.listView()->isEnabled();
        popup.clickedBack();
        // Answers the Back request in the same way. The rows of this page carry their own row
        // numbers, so choosing row 1 sends "list 1 1 7", the request for a file, and that one
        // closes the pop-up.
        control.dictionaryValueChanged(nullptr, 0, page(2, 0, 2, "/", true));
        chooseRow(*popup.listView(), 1);
    }));
    EXPECT_TRUE(backShown);
    EXPECT_TRUE(stillOpenAfterNote);
    EXPECT_TRUE(disabledAfterFolder);
    EXPECT_TRUE(enabledByAnswer);
    EXPECT_EQ(link.events(), (Lines {"list 2 21 7", "list 0 0 7", "list 1 1 7"}));
    EXPECT_FALSE(control.dialog()->isVisible());
}

TEST_F(ListButtonFixture, TrackListUnansweredFolderTouchIsEnabledAgainByTheWaitOrByReopening)
{
    auto& control = build<ButtonControlTrackList>(trackList);
    setState(true);
    control.dictionaryValueChanged(nullptr, 0, withRows(page(1, 0, 0, "/", true), {entry("Jazz", 21, true)}));
    bool enabledByWait = false;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        auto& popup = static_cast<DialogControlModeList&>(dialog);
        // With a wait of zero the timer runs out as soon as events are processed, so the list
        // becomes enabled again without an answer and without a real delay.
        popup.setAnswerWait(std::chrono::milliseconds(0));
        chooseRow(*popup.listView(), 0);
        enabledByWait = processUntil([&] { return popup.listView()->isEnabled(); });
        // An hour is far longer than the test runs, so this time the wait cannot be what enables
        // the list. The pop-up is left with its list disabled, and the second touch shows that
        // opening it again enables it.
        popup.setAnswerWait(std::chrono::hours(1));
        chooseRow(*popup.listView(), 0);
    }));
    EXPECT_TRUE(enabledByWait);
    bool enabledOnReopen = false;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        enabledOnReopen = static_cast<DialogControlModeList&>(dialog).listView()->isEnabled();
    }));
    EXPECT_TRUE(enabledOnReopen);
}

// A folder touch or Back that the device's family acts on disables the list
// and Back until the answer comes or the five-second wait ends; one the
// family ignores (the engine players' flat play list) leaves them as they
// are. The wait stands in for time: stopped, it fires only when told.
TEST_F(ListButtonFixture, TrackListWaitsOnlyForRequestsTheDeviceActsOn)
{
    enum class Way { Folder, Back };
    const struct
    {
        const char* name;
        Way way;
        bool ignored;
        bool answered; // else the wait runs out
        // Expected whether or not the family acts on it: an ignored request is still sent, just
        // not waited for.
        const char* request;
    } cases[] = {
        {"folder, answered", Way::Folder, false, true, "list 2 21 7"},
        {"folder, the wait runs out", Way::Folder, false, false, "list 2 21 7"},
        {"back, answered", Way::Back, false, true, "list 0 0 7"},
        {"back, the wait runs out", Way::Back, false, false, "list 0 0 7"},
        {"a folder the family ignores", Way::Folder, true, false, "list 2 21 7"},
        {"back the family ignores", Way::Back, true, false, "list 0 0 7"},
    };
    // Each case builds a fresh button, so neither a disabled list nor a running wait is carried
    // over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& control = build<ButtonControlTrackList>(trackList);
        // The link is shared by all cases, so the list of ignored operations is set each time, to
        // an empty one as well; otherwise the cases after an ignored one would inherit it.
        link.ignoredListOperations = c.ignored ? std::vector<int> {ButtonControlTrackList::GoBack,
                                                                   ButtonControlTrackList::OpenFolder}
                                               : std::vector<int> {};
        setState(true);
        control.dictionaryValueChanged(
            nullptr, 0, withRows(page(2, 0, 0, "/music", false), {entry("Jazz", 21, true), entry("Song", 22)}));
        bool listDisabled = false, backDisabled = false, waiting = false, stillDisabled = false, enabledAfter = false;
        int wait = 0;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<DialogControlModeList&>(dialog);
            ClickableLabel* back = popup.titleBar()->backLabel();
            // True when both the list and Back are enabled. Its negation therefore says that at
            // least one of them is disabled; the two flags read separately below tell that both
            // were.
            const auto enabled = [&] { return popup.listView()->isEnabled() && back->isEnabled(); };
            QTimer& timer = popup.answerWaitTimer();
            if (c.way == Way::Folder)
                chooseRow(*popup.listView(), 0);
            else
                popup.clickedBack();
            listDisabled = !popup.listView()->isEnabled();
            backDisabled = !back->isEnabled();
            waiting = popup.isWaitingForAnswer();
            // The length of the wait is read and the timer then stopped, so the real five seconds
            // cannot run out during the checks on a slow machine.
            wait = timer.interval();
            timer.stop();
            processQueuedCalls();
            stillDisabled = !enabled();
            // Either the answer arrives or the timer's timeout is set off by hand. The signal is
            // invoked by name because QTimer::timeout cannot be emitted from outside its class. An
            // ignored request gets neither of the two: there the list has to be enabled already.
            if (c.answered)
                control.dictionaryValueChanged(nullptr, 0, page(2, 0, 2, "/music/Jazz", false));
            else if (waiting)
                QMetaObject::invokeMethod(&timer, "timeout");
            enabledAfter = enabled();
        }));
        EXPECT_EQ(listDisabled, !c.ignored);
        EXPECT_EQ(backDisabled, !c.ignored);
        EXPECT_EQ(waiting, !c.ignored);
        if (!c.ignored) {
            EXPECT_EQ(wait, 5000);
            EXPECT_TRUE(stillDisabled) << "nothing but the answer or the wait enables the list";
        }
        EXPECT_TRUE(enabledAfter);
        EXPECT_EQ(link.events(), Lines {c.request});
    }
}

// An entry offers the request of its first flag in the order folder, file,
// 3, 5, 6, 7, 4; an entry without a flag offers nothing.
TEST_F(ListButtonFixture, TrackListEntrySendsTheRequestOfItsFirstFlag)
{
    using namespace WidgetKey;
    const struct
    {
        // Also serves as the name of the entry in the delivered list.
        const char* name;
        // The flag that should win stands last in each list of several, so an outcome that merely
        // followed the order in the list would fail.
        std::vector<DictionaryType::Key> flags;
        int request; // -1: none
    } cases[] = {
        {"folder before file", {ListEntryFile, ListEntryFolder}, 2},
        {"file before 3", {ListEntryRequest3, ListEntryFile}, 1},
        {"3 before 5 and 4", {ListEntryRequest4, ListEntryRequest5, ListEntryRequest3}, 3},
        {"5 before 6 and 4", {ListEntryRequest4, ListEntryRequest6, ListEntryRequest5}, 5},
        {"6 before 7 and 4", {ListEntryRequest4, ListEntryRequest7, ListEntryRequest6}, 6},
        {"7 before 4", {ListEntryRequest4, ListEntryRequest7}, 7},
        {"4 alone", {ListEntryRequest4}, 4},
        {"no flag", {}, -1},
    };
    auto& control = build<ButtonControlTrackList>(trackList);
    DictionaryTypeList rows;
    // Turns the table into one folder, one entry per case, so a case's place in the table is also
    // its row in the control.
    for (const auto& row : cases) {
        DictionaryType item;
        item.set(ListEntryName, 0, std::string(row.name));
        // All seven flags are written, as true or false, so no case relies on how an absent flag
        // is read. Flag 4 is written before 5, 6 and 7, although it ranks after them.
        for (const DictionaryType::Key flag : {ListEntryFolder, ListEntryFile, ListEntryRequest3, ListEntryRequest4,
                                               ListEntryRequest5, ListEntryRequest6, ListEntryRequest7})
            item.set(flag, 0, std::find(row.flags.begin(), row.flags.end(), flag) != row.flags.end());
        // The size is read before the entry is added, so row 0 gets 40 and row 3 gets 43. Numbers
        // that differ from the rows show which of the two a request carries.
        item.set(ListEntryIndex, 0, 40 + int(rows.size()));
        rows.push_back(item);
    }
    control.dictionaryValueChanged(nullptr, 0, withRows(page(int(rows.size()), 0, 0), rows));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& row = cases[i];
        link.clearEvents();
        const int index = int(i);
        EXPECT_EQ(control.selectItem(index), row.request >= 0) << row.name;
        // For "5 before 6 and 4", which is row 3, this gives "list 5 43 7": the request of the
        // winning flag, the device's number for the entry, and the device.
        const Lines expected = row.request >= 0
                                   ? Lines {"list " + std::to_string(row.request) + " " + std::to_string(40 + index) + " 7"}
                                   : Lines {};
        EXPECT_EQ(link.events(), expected) << row.name;
        // Playable depends on having some flag besides the folder one, not on which request wins.
        // "folder before file" is thus playable although touching it opens the folder, and the
        // entry without a flag is not.
        const bool offersMoreThanAFolder = std::any_of(row.flags.begin(), row.flags.end(),
                                                       [](DictionaryType::Key flag) { return flag != ListEntryFolder; });
        EXPECT_EQ(control.isPlayable(index), offersMoreThanAFolder) << row.name;
    }
}

TEST_F(ListButtonFixture, GoingOfflineForgetsTheFolderAndShowsTheOfflinePage)
{
    auto& control = build<ButtonControlTrackList>(trackList);
    setState(true);
    control.dictionaryValueChanged(nullptr, 0, page(8, 0, 8, "/music", false));
    int pageWhileOffline = -1;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        // The device goes offline while the pop-up is open, so the page has to change under the
        // running modal loop and not at the next opening.
        setState(false);
        pageWhileOffline = static_cast<ListPopupDialog&>(dialog).currentPage();
    }));
    EXPECT_EQ(pageWhileOffline, 1);
    // The rows, the path and the way back are dropped together. The folder had eight entries, the
    // path "/music" and a way back, so each of these checks would fail if the old state had been
    // kept.
    EXPECT_EQ(control.itemCount(), 0);
    EXPECT_EQ(control.currentPath(), "");
    EXPECT_FALSE(control.canGoBack());
}

// An emergency shows the offline page of whatever pop-up is open, and its end
// the pop-up's own page again.
TEST_F(ListButtonFixture, AnEmergencyTurnsAnOpenPopupToTheOfflinePageUntilItEnds)
{
    for (const char* type : {trackList, contactList, recentList, dialer}) {
        SCOPED_TRACE(type);
        // The common base class is enough here, since the test needs no call of a particular kind;
        // the cast in build accepts the control of each listed type.
        build<ItemListBase>(type);
        setState(true);
        // No page has the number -1, so a value that was not filled in fails the checks below.
        int pageBefore = -1, pageInEmergency = -1, pageAfter = -1;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<ListPopupDialog&>(dialog);
            pageBefore = popup.currentPage();
            setEmergency(true);
            pageInEmergency = popup.currentPage();
            setEmergency(false);
            pageAfter = popup.currentPage();
        }));
        EXPECT_EQ(pageBefore, 0);
        EXPECT_EQ(pageInEmergency, 1);
        EXPECT_EQ(pageAfter, 0);
    }
}

// Every list pop-up's title bar names what it shows, whether the device is
// offline (a fresh button, before its device reports) or online, and what
// the pop-up holds has the room its text needs.
TEST_F(ListButtonFixture, EveryListPopupShowsATitleOfflineAndOnline)
{
    for (const char* type : {trackList, sourceAndPgm, albumArt, contactList, recentList, dialer}) {
        build<ItemListBase>(type);
        // Offline has to come first: a freshly built button counts as offline until its device
        // reports, and the test does not send it back offline. The same button is then reported
        // online for the second round.
        for (const bool online : {false, true}) {
            SCOPED_TRACE(std::string(type) + (online ? ", online" : ", offline"));
            if (online)
                setState(true);
            int page = -1;
            ASSERT_TRUE(touch([&](QDialog& dialog) {
                page = static_cast<ListPopupDialog&>(dialog).currentPage();
                DialogLooks::expectTitled(dialog);
                DialogLooks::expectRoomForChildren(dialog);
            }));
            EXPECT_EQ(page, online ? 0 : 1);
        }
    }
}

// In a folder, the track list's title bar shows "Back" and, right after it,
// the folder's name at the left, as every pop-up shows its title, with a
// line between them so that the two do not read as one phrase.
TEST_F(ListButtonFixture, TheTrackListShowsItsFolderAfterBackAtTheLeft)
{
    auto& control = build<ButtonControlTrackList>(trackList);
    setState(true);
    control.dictionaryValueChanged(nullptr, 0, page(2, 0, 2, "/music", false));
    bool backShown = false;
    int linesBetween = 0;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        auto& popup = static_cast<DialogControlModeList&>(dialog);
        CustomDialogTitleBar& bar = *popup.titleBar();
        const QLabel& back = *bar.backLabel();
        backShown = back.isVisibleTo(&popup);
        DialogLooks::expectTitled(dialog);
        DialogLooks::expectRoomForChildren(dialog);
        // Along the bar's middle, from the end of "Back" to the title.
        const QImage image = bar.grab().toImage();
        // The pixel at the left edge, halfway down, stands for the bar's background; whatever
        // differs from it counts as drawn.
        const QRgb barColour = image.pixel(0, image.height() / 2);
        // The label may be wider than its word, so the search starts one pixel after the measured
        // end of the text and not at the label's right edge. Pixels of the word itself are thus
        // not taken for a line.
        const int from = back.x() + back.fontMetrics().horizontalAdvance(back.text()) + 1;
        // Adds one for each pixel column that differs from the background, so a line two pixels
        // wide counts as 2. The check below therefore asks for more than 0 and not for exactly 1.
        for (int x = from; x < bar.titleLabel()->x(); ++x)
            linesBetween += image.pixel(x, image.height() / 2) != barColour;
    }));
    EXPECT_TRUE(backShown);
    EXPECT_GT(linesBetween, 0) << "a line between Back and the title";
}

// A folder opened while the track list shows names it in the title bar in
// the room the bar has, elided like any long title, not cut at the close
// button.
TEST_F(ListButtonFixture, AFolderOpenedWhileTheTrackListShowsFitsItsNameToTheBar)
{
    auto& control = build<ButtonControlTrackList>(trackList);
    setState(true);
    control.dictionaryValueChanged(nullptr, 0, page(2, 0, 2, "/music", false));
    // A path of 127 characters, 7 of them "/music/", is meant to be wider than the bar. The check
    // that the shown text differs from the title confirms that it was.
    const std::string path = "/music/" + std::string(120, 'n');
    std::string shown, title;
    int room = 0, needed = 0;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        control.dictionaryValueChanged(nullptr, 0, page(2, 0, 2, path, false));
        // The bar lays its label out anew.
        QCoreApplication::processEvents();
        const CustomDialogTitleBar& bar = *static_cast<ListPopupDialog&>(dialog).titleBar();
        const QLabel& label = *bar.titleLabel();
        // The label holds the shortened text and the bar keeps the full title, so both are read:
        // the title must still be the whole path, and the label's text must fit its width.
        shown = label.text().toStdString();
        title = bar.title().toStdString();
        room = label.width();
        needed = label.fontMetrics().horizontalAdvance(label.text());
    }));
    EXPECT_EQ(title, path);
    EXPECT_NE(shown, title) << "elided";
    EXPECT_LE(needed, room) << "the shown title fits its label";
}

// ---- What the list pop-ups show when they open ----

// `count` rows of the kind: contacts or calls "c0"..., or the entries of a
// folder "/p".
DictionaryType rowsOf(const std::string& type, int count)
{
    // A track list needs a page with count and path, here delivered completely so that no
    // placeholder is left. The other kinds get a plain call list; the kind of number is of no
    // matter for the tests that use it.
    if (type == trackList)
        return page(count, 0, count);
    DictionaryTypeList rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(callRow("c" + std::to_string(i), "mobile"));
    return callList(rows);
}

// Each list pop-up opens on its first row and is as tall as its rows up to
// its full height, beyond which it scrolls; opened again after the
// operator scrolled to its end, it shows from its first row again. The
// page's view shows, so each pop-up is kept over it as on a page.
TEST_F(ListButtonFixture, EveryListPopupOpensOnItsFirstRowAsTallAsItsRows)
{
    QGraphicsView view(&scene);
    view.resize(1000, 800);
    view.show();
    // The height limit goes through the same screen scaling as the pop-up's width below, so the
    // comparison holds for whatever factor the machine has.
    const int fullHeight = Common::scaledSize(625);
    const struct
    {
        const char* type;
        int rows;
        bool fits;
    } cases[] = {
        {contactList, 1, true}, {contactList, 3, true}, {contactList, 30, false},
        {recentList, 3, true},  {recentList, 30, false}, {trackList, 1, true},
        {trackList, 2, true},   {trackList, 3, true},    {trackList, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ", " + std::to_string(c.rows) + " rows");
        auto& control = build<ItemListBase>(c.type);
        setState(true);
        control.dictionaryValueChanged(nullptr, 0, rowsOf(c.type, c.rows));
        ListShown first, again;
        int width = 0, scrolledTop = -1;
        // The first opening is measured before the list is scrolled, because scrolling changes the
        // top row that the measurement reports.
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<ListViewPopup&>(dialog);
            first = listShown(popup, *popup.listView());
            width = popup.width();
            popup.listView()->scrollToBottom();
            // Shows that the list really moved. Without it, the check that the second opening
            // starts at row 0 would also pass for a list that had not scrolled. Where all rows fit
            // there is nothing to scroll, and the value is not checked.
            scrolledTop = listShown(popup, *popup.listView()).topRow;
        }));
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<ListViewPopup&>(dialog);
            again = listShown(popup, *popup.listView());
        }));
        EXPECT_EQ(width, Common::scaledSize(426));
        if (c.fits) {
            expectAllRowsShown(first, fullHeight);
            expectAllRowsShown(again, fullHeight);
        } else {
            expectScrollingRows(first, fullHeight, 0);
            EXPECT_GT(scrolledTop, 0) << "the operator scrolled";
            expectScrollingRows(again, fullHeight, 0);
        }
    }
}

// The contacts and recent calls arrive after the pop-up opened (each touch
// asks for them): the open pop-up takes the height of the rows it has, from
// the room of one row while it has none.
TEST_F(ListButtonFixture, AnOpenCallListTakesTheHeightOfTheRowsThatArrive)
{
    QGraphicsView view(&scene);
    view.resize(1000, 800);
    view.show();
    const int fullHeight = Common::scaledSize(625);
    for (const char* type : {contactList, recentList}) {
        SCOPED_TRACE(type);
        auto& control = build<ItemListBase>(type);
        setState(true);
        ListShown none, few, many, fewAgain;
        int rowHeight = 0;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<ListViewPopup&>(dialog);
            QListView& list = *popup.listView();
            none = listShown(popup, list);
            control.dictionaryValueChanged(nullptr, 0, rowsOf(type, 3));
            few = listShown(popup, list);
            // Measured after the first rows arrived, because the view gives -1 as the height of a
            // row that does not exist.
            rowHeight = list.sizeHintForRow(0);
            control.dictionaryValueChanged(nullptr, 0, rowsOf(type, 30));
            many = listShown(popup, list);
            // Shrinking is covered too: after 30 rows, which fill the limit, two rows must bring
            // the height down again.
            control.dictionaryValueChanged(nullptr, 0, rowsOf(type, 2));
            fewAgain = listShown(popup, list);
        }));
        EXPECT_EQ(none.visibleHeight, rowHeight) << "the room of one row";
        EXPECT_FALSE(none.scrollBarShown);
        expectAllRowsShown(few, fullHeight);
        // The empty list already has the room of one row, so three rows add the height of two.
        EXPECT_EQ(few.popupHeight - none.popupHeight, 2 * rowHeight);
        expectScrollingRows(many, fullHeight, 0);
        expectAllRowsShown(fewAgain, fullHeight);
    }
}

// A folder opened while the list is scrolled shows from its first row, and
// its first rows are asked for once; a folder of the same entry count
// (whose rows change in place) as well as one of another.
TEST_F(ListButtonFixture, AFolderOpensOnItsFirstRow)
{
    for (const int count : {40, 30}) {
        SCOPED_TRACE(count);
        auto& control = build<ButtonControlTrackList>(trackList);
        setState(true);
        control.dictionaryValueChanged(nullptr, 0, page(40, 0, 40, "/a"));
        int scrolledTop = -1, top = -1;
        Lines asked;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<DialogControlModeList&>(dialog);
            popup.listView()->scrollToBottom();
            scrolledTop = listShown(popup, *popup.listView()).topRow;
            link.clearEvents();
            // The new folder arrives without rows, so the whole of it has to be asked for. It
            // comes to a list scrolled to its end, which must not make the requests start there.
            control.dictionaryValueChanged(nullptr, 0, page(count, 0, 0, "/a/b", false));
            top = listShown(popup, *popup.listView()).topRow;
            asked = link.events();
        }));
        EXPECT_GT(scrolledTop, 0);
        EXPECT_EQ(top, 0);
        // Three chunks from row 0, once each: a second round of requests, or one for the rows at
        // the old scroll position, would make this list longer or different.
        EXPECT_EQ(asked, (Lines {"list 8 0 7", "list 8 8 7", "list 8 16 7"}));
    }
}

// ---- Where the list pop-ups stand ----

// While it lives, pop-ups belong to the page's view, as in the program once
// its main window shows (before, they belong to the desktop).
struct MainWindowShown
{
    MainWindowShown() { QZCApplication::instance()->mainWindowShown = true; }
    ~MainWindowShown() { QZCApplication::instance()->mainWindowShown = before; }
    MainWindowShown(const MainWindowShown&) = delete;
    MainWindowShown& operator=(const MainWindowShown&) = delete;

    // Initialised before the constructor's body runs, so it keeps the flag as it was before this
    // object changed it. The destructor puts that value back, also when an assertion leaves the
    // test early, so the tests that follow are not affected. A copy would put it back too soon,
    // hence the deleted copy operations.
    const bool before = QZCApplication::instance()->mainWindowShown;
};

// How far a pop-up's middle stands from the page's middle.
QPoint offCentre(const QWidget& popup, const QWidget& page)
{
    // A pop-up is a window, so its geometry is in screen coordinates, and the page is brought into
    // the same ones before the centres are compared. QRect::center rounds to whole pixels, which
    // is why callers accept a distance of 1.
    return popup.geometry().center() - QRect(page.mapToGlobal(QPoint(0, 0)), page.size()).center();
}

// A list pop-up opens centred over the page every time, and keeps its
// place when its rows come, go or change to those of another folder while it
// shows: the contacts and recent calls arrive after the pop-up opened (each
// touch asks for them), a touched folder may turn out empty, and the next
// touch finds the pop-up at its new size from the start. On a page the size
// of either screen the kiosk runs on.
TEST_F(ListButtonFixture, AListPopupOpensCentredEveryTimeAndKeepsItsPlaceWhenItsRowsChange)
{
    // The two deliveries of a case must lead to different heights, because the test also checks
    // that the size changed; otherwise keeping the place would prove nothing. Growing, shrinking
    // and an empty folder on either side all occur.
    const struct
    {
        QSize page;
        const char* type;
        DictionaryType before; // the rows the first touch finds
        DictionaryType during; // the rows that arrive while it shows
    } cases[] = {
        {{1366, 768}, contactList, callList({}), rowsOf(contactList, 4)},
        {{1920, 1080}, contactList, callList({}), rowsOf(contactList, 4)},
        {{1366, 768}, recentList, rowsOf(recentList, 1), rowsOf(recentList, 30)},
        {{1920, 1080}, recentList, callList({}), rowsOf(recentList, 6)},
        {{1366, 768}, trackList, page(40, 0, 40, "Root"), page(0, 0, 0, "Talk", false)},
        {{1920, 1080}, trackList, page(12, 0, 12, "Root"), page(0, 0, 0, "Talk", false)},
        {{1366, 768}, trackList, page(0, 0, 0, "Talk", false), page(5, 0, 5, "Root")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " on " + std::to_string(c.page.width()) + "x" +
                     std::to_string(c.page.height()));
        // Declared before the view, so the flag is still set while the view is destroyed and
        // returns to its old value after that.
        const MainWindowShown shown;
        QGraphicsView view(&scene);
        view.setFixedSize(c.page);
        view.show();
        auto& control = build<ItemListBase>(c.type);
        setState(true);
        control.dictionaryValueChanged(nullptr, 0, c.before);
        QRect opened, changed, again;
        ASSERT_TRUE(touch([&](QDialog& popup) {
            opened = popup.geometry();
            control.dictionaryValueChanged(nullptr, 0, c.during);
            changed = popup.geometry();
            // Checked after the rows have changed, so it covers the place at the new size as well
            // as the opening.
            EXPECT_LE(offCentre(popup, view).manhattanLength(), 1) << "centred over the page";
        }));
        // The control keeps the rows that arrived during the first touch, so this opening has the
        // new size from the start and must match the changed geometry exactly, position included.
        ASSERT_TRUE(touch([&](QDialog& popup) { again = popup.geometry(); }));
        EXPECT_NE(opened.size(), changed.size()) << "the rows changed its height";
        EXPECT_EQ(changed, again) << "opened again where it stood";
    }
}

// A pop-up the operator dragged stays where it was put while its rows
// change; the next touch opens it centred again.
TEST_F(ListButtonFixture, ADraggedListPopupStaysWhereItWasPutUntilItOpensAgain)
{
    const MainWindowShown shown;
    QGraphicsView view(&scene);
    view.setFixedSize(1366, 768);
    view.show();
    auto& control = build<ItemListBase>(contactList);
    setState(true);
    QRect dragged, grown, again;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        auto& popup = static_cast<ListViewPopup&>(dialog);
        // The drag is given in screen coordinates, from a point near the upper left corner of the
        // pop-up.
        const QPoint grip = popup.pos() + QPoint(50, 10);
        popup.startToMoveDialog(grip.x(), grip.y());
        // The pointer moves 200 to the left and 30 down, which takes the pop-up clearly off the
        // centre. Without that, staying in place and being centred again could not be told apart
        // at the end.
        popup.moveDialog(grip.x() - 200, grip.y() + 30);
        dragged = popup.geometry();
        control.dictionaryValueChanged(nullptr, 0, rowsOf(contactList, 5));
        grown = popup.geometry();
    }));
    ASSERT_TRUE(touch([&](QDialog& popup) {
        again = popup.geometry();
        EXPECT_LE(offCentre(popup, view).manhattanLength(), 1) << "centred over the page";
    }));
    EXPECT_EQ(grown.topLeft(), dragged.topLeft());
    EXPECT_GT(grown.height(), dragged.height());
    EXPECT_NE(again.topLeft(), grown.topLeft());
}

// A folder without entries says so in the room of one row, in place of an
// empty list; a folder with entries shows them again. A list not reported
// yet (no path) and empty contacts show their empty list as before.
TEST_F(ListButtonFixture, AnEmptyFolderSaysSo)
{
    // The path decides between the two looks of an empty track list: with a path the folder is
    // known to be empty, without one nothing has been reported and the list itself stays.
    const struct
    {
        const char* type;
        DictionaryType delivered;
        int page;
    } cases[] = {
        {trackList, page(0, 0, 0, "Talk", false), ListPopupDialog::EmptyPage},
        {trackList, page(0, 0, 0, "Root"), ListPopupDialog::EmptyPage},
        {trackList, page(3, 0, 3, "Jazz", false), ListPopupDialog::KindPage},
        {trackList, page(0, 0, 0, ""), ListPopupDialog::KindPage},
        {contactList, callList({}), ListPopupDialog::KindPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.page));
        auto& control = build<ItemListBase>(c.type);
        setState(true);
        control.dictionaryValueChanged(nullptr, 0, c.delivered);
        int shownPage = -1;
        QString text;
        int height = 0, oneRowHeight = 0;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<ListViewPopup&>(dialog);
            shownPage = popup.currentPage();
            auto* stack = popup.findChild<QStackedWidget*>();
            // A failed assertion leaves the lambda and not the test. The text then stays empty and
            // both heights 0, so for an empty folder the check of the text below fails as well.
            ASSERT_TRUE(stack);
            // The page with the list is no label, so the text remains empty in those cases; it is
            // compared for the empty folder only.
            if (auto* label = qobject_cast<QLabel*>(stack->currentWidget()))
                text = label->text();
            // Read before the next delivery, which resizes this same pop-up to one row. The two
            // heights are then compared with each other, so no row height in pixels has to be
            // written down here.
            height = popup.height();
            // The same pop-up showing one row.
            control.dictionaryValueChanged(nullptr, 0, rowsOf(c.type, 1));
            oneRowHeight = popup.height();
        }));
        EXPECT_EQ(shownPage, c.page);
        if (c.page == ListPopupDialog::EmptyPage) {
            EXPECT_EQ(text.toStdString(), "Folder is empty");
            EXPECT_EQ(height, oneRowHeight) << "in the room of one row";
        }
    }
}

// ---- Contact list and recent calls ----

TEST_F(ListButtonFixture, ContactNumberFollowsTheDefaultKind)
{
    auto& control = build<ButtonControlContactList>(contactList);
    // An unknown or empty kind falls back to the home number. The kind is searched for words and
    // not compared as a whole: "work mobile" holds both, and mobile wins over work.
    const std::pair<const char*, const char*> cases[] = {
        {"mobile", "m-a"}, {"work", "w-a"}, {"home", "h-a"}, {"", "h-a"}, {"fax", "h-a"}, {"work mobile", "m-a"}};
    for (const auto& [kind, number] : cases) {
        control.dictionaryValueChanged(nullptr, 0, callList({callRow("a", kind)}));
        EXPECT_EQ(control.contactNumber(0), number) << kind;
    }
    // The list has one row, so row 1 lies past its end and gives an empty number.
    EXPECT_EQ(control.contactNumber(1), "");
}

// Both call lists may always be dialled: offline, empty or full.
TEST_F(ListButtonFixture, ContactsAndRecentCallsAreAlwaysCallable)
{
    for (const bool online : {false, true}) {
        auto& contacts = build<ButtonControlContactList>(contactList);
        setState(online);
        EXPECT_TRUE(contacts.isCallable()) << "no contacts, online " << online;
        contacts.dictionaryValueChanged(nullptr, 0, callList({callRow("a", "mobile")}));
        EXPECT_TRUE(contacts.isCallable()) << "online " << online;
        auto& calls = build<ButtonControlRecentList>(recentList);
        setState(online);
        EXPECT_TRUE(calls.isCallable()) << "no calls, online " << online;
        calls.dictionaryValueChanged(nullptr, 0, callList({callRow("a", "mobile")}));
        EXPECT_TRUE(calls.isCallable()) << "online " << online;
    }
}

TEST_F(ListButtonFixture, ChoosingAContactOrARecentCallDialsAndCloses)
{
    struct Case
    {
        const char* type;
        const char* number;
    };
    for (const Case& c : {Case {contactList, "w-b"}, Case {recentList, "n-b"}}) {
        SCOPED_TRACE(c.type);
        // Both kinds are driven through the common base class, so the same steps hold for each and
        // just the expected numbers differ.
        ItemListBase& control = build<ItemListBase>(c.type);
        setState(true);
        bool closed = false;
        int rowsShown = -1;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<ListViewPopup&>(dialog);
            // The rows arrive after the opening, as an answer to the request that the touch sent.
            // Row 1 is chosen, so a mix-up with the first row would show in the number.
            control.dictionaryValueChanged(nullptr, 0, callList({callRow("a", "mobile"), callRow("b", "work")}));
            rowsShown = popup.listView()->model()->rowCount();
            chooseRow(*popup.listView(), 1);
            closed = !popup.isVisible();
        }));
        EXPECT_EQ(rowsShown, 2);
        EXPECT_TRUE(closed);
        // A call request reads number, operation, device, address. Asking for a list has no
        // number, which leaves two spaces: "call  0 7 A0" asks for the contacts and "call  1 7 A0"
        // for the recent calls. Operation 2 dials.
        const std::string ask = c.type == std::string(contactList) ? "call  0 7 A0" : "call  1 7 A0";
        EXPECT_EQ(link.events(), (Lines {ask, std::string("call ") + c.number + " 2 7 A0"}));
        link.clearEvents();
    }
}

// A row whose number is empty is not dialled, but the pop-up still closes.
TEST_F(ListButtonFixture, ARowWithoutANumberDialsNothingAndCloses)
{
    // Only the number of the default kind is emptied; mobile and home keep theirs. This shows that
    // a contact without its default number is not dialled on another one.
    DictionaryType noWorkNumber = callRow("a", "work");
    noWorkNumber.set(WidgetKey::ContactWork, 0, std::string());
    DictionaryType noRecentNumber = callRow("a", "mobile");
    noRecentNumber.set(WidgetKey::RecentNumber, 0, std::string());
    const struct
    {
        const char* type;
        DictionaryType row;
        const char* ask;
    } cases[] = {{contactList, noWorkNumber, "call  0 7 A0"}, {recentList, noRecentNumber, "call  1 7 A0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ItemListBase& control = build<ItemListBase>(c.type);
        setState(true);
        bool closed = false;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<ListViewPopup&>(dialog);
            control.dictionaryValueChanged(nullptr, 0, callList({c.row}));
            chooseRow(*popup.listView(), 0);
            closed = !popup.isVisible();
        }));
        EXPECT_TRUE(closed);
        EXPECT_EQ(link.events(), Lines {c.ask}) << "only the list was asked for";
    }
}

TEST_F(ListButtonFixture, CallRowsPaintStripesNamesAndCallIcons)
{
    DelegateRecentList delegate(nullptr);
    QListView view;
    ListPopupModel model;
    DictionaryTypeList rows {callRow("Ann", "", "incoming"), callRow("Bob", "", "Missed")};
    // The model keeps no rows of its own and asks these functions, which read the local list by
    // reference. Roles other than the two handled here get an empty value.
    model.setSource([&] { return int(rows.size()); },
                    [&](int row, int role) -> QVariant {
                        if (role == Qt::UserRole + 1)
                            return QString::fromStdString(anyCastStringOrEmpty(rows[row].get(WidgetKey::RecentName)));
                        if (role == Qt::UserRole + 3)
                            return QString::fromStdString(anyCastStringOrEmpty(rows[row].get(WidgetKey::RecentType)));
                        return {};
                    });
    const QRect rowRect(0, 0, 426, 60);
    const auto paintRow = [&](int row) {
        return render(rowRect.size(), [&](QPainter& painter) {
            // Takes font and palette from a real view, since the delegate is called directly and
            // no view prepares the option. The state is set afterwards because initFrom fills in
            // one of its own.
            QStyleOptionViewItem option;
            option.initFrom(&view);
            option.rect = rowRect;
            option.state = QStyle::State_Enabled;
            delegate.paint(&painter, option, model.index(row));
        });
    };
    const QImage even = paintRow(0);
    const QImage odd = paintRow(1);
    // The two rows are told apart by the stripe alone: row 0 lets the white of the test image
    // through, and row 1 is filled with grey.
    EXPECT_TRUE(near(even.pixelColor(300, 5), Qt::white)) << "even rows are transparent";
    EXPECT_TRUE(near(odd.pixelColor(300, 5), QColor(141, 141, 141)));
    const DelegateContactList::Layout at = DelegateContactList::layout(rowRect, 36);
    // The name in the upper half of the text column; the call icon under it
    // only for a type the pop-up knows (letter case counts).
    EXPECT_TRUE(drawnBounds(even.copy(at.text)).isValid());
    // A square of 20 below the name's area, where the icon is looked for. Its position follows
    // from the delegate's own layout, so a change there moves the square too.
    const QRect iconArea(at.text.left(), at.text.bottom() + 7, 20, 20);
    EXPECT_TRUE(drawnBounds(even.copy(iconArea)).isValid());
    // Row 1 has a grey stripe, so grey must be passed as the background; against white the whole
    // area would count as drawn. "Missed" with a capital is not a known type, hence no icon.
    EXPECT_FALSE(drawnBounds(odd.copy(iconArea), QColor(141, 141, 141)).isValid());
    // In a row 20 wide the text column has no room left, and its width must stop at 0 and not go
    // below.
    EXPECT_EQ(DelegateContactList::layout(QRect(0, 0, 20, 60), 36).text.width(), 0) << "narrow rows";
}

// A touched (selected) or hovered row of every list pop-up is light cyan,
// and the base delegate adds no selection colour of its own; untouched rows
// keep their stripes.
TEST(ListRows, EveryListPaintsATouchedOrHoveredRowLightCyan)
{
    QListView view;
    ListPopupModel model;
    // Two rows without data: nothing is written on them, so the pixels checked below show the fill
    // and no text.
    model.setSource([] { return 2; }, [](int, int) { return QVariant(); });
    DelegateContactList contacts(nullptr);
    DelegateRecentList recent(nullptr);
    DelegateControlModeList tracks(nullptr);
    const std::pair<const char*, QStyledItemDelegate*> delegates[] = {
        {"contact list", &contacts}, {"recent list", &recent}, {"track list", &tracks}};
    const QColor cyan(203, 254, 255), grey(141, 141, 141);
    // Selection is tried in an active and an inactive window, because styles may use different
    // selection colours for the two. Both stripes occur as well, so the cyan has to cover the grey
    // one too.
    const struct
    {
        const char* name;
        QStyle::State state;
        int row;
        QColor fill;
    } cases[] = {
        {"selected in the active window", QStyle::State_Selected | QStyle::State_Active, 0, cyan},
        {"selected in an inactive window", QStyle::State_Selected, 1, cyan},
        {"hovered", QStyle::State_MouseOver, 0, cyan},
        {"hovered and active", QStyle::State_MouseOver | QStyle::State_Active, 1, cyan},
        {"plain even row", QStyle::State_Active, 0, Qt::white},
        {"plain odd row", QStyle::State_Active, 1, grey},
    };
    const QRect rowRect(0, 0, 426, 60);
    for (const auto& [kind, delegate] : delegates) {
        for (const auto& row : cases) {
            // A lambda of C++17 cannot capture a structured binding: the
            // pointer is copied into it.
            const QImage image = render(rowRect.size(), [&, delegate = delegate](QPainter& painter) {
                QStyleOptionViewItem option;
                option.initFrom(&view);
                option.rect = rowRect;
                option.state = QStyle::State_Enabled | row.state;
                delegate->paint(&painter, option, model.index(row.row));
            });
            // One point near the corner and one further inside: a selection drawn over part of the
            // row, or a fill that leaves out the edge, would miss one of them.
            EXPECT_TRUE(near(image.pixelColor(4, 4), row.fill)) << kind << ", " << row.name;
            EXPECT_TRUE(near(image.pixelColor(200, 30), row.fill)) << kind << ", " << row.name;
        }
    }
}

// The track list's icon square shows the speaker on the current entry (a
// current folder too), the arrow on any other folder, nothing on a file.
TEST(ListRows, TheCurrentEntryShowsTheSpeakerAndAFolderTheArrow)
{
    const QRect rowRect(0, 0, 300, 40);
    const int side = rowRect.height() / 2;
    // For the row of 300 by 40 the side is 20. QRect::right() is 299, so the square starts at 279,
    // and 10 down from the top centres it in the height. The place is worked out here, apart from
    // the delegate, so an icon painted elsewhere fails the comparison.
    const QRect square(rowRect.right() - side, rowRect.top() + side / 2, side, side);
    // The icon as the row would show it, alone on the row's background.
    const auto iconAlone = [&](const char* path) {
        const QPixmap* source = ResourceImagesCache::instance().pixmap(QString::fromLatin1(path));
        // EXPECT and not ASSERT, because the lambda returns an image and ASSERT can only be used
        // where nothing is returned. A null pixmap is therefore tested again before drawing.
        EXPECT_TRUE(source && !source->isNull()) << path;
        return render(rowRect.size(), [&](QPainter& painter) {
                   if (source)
                       painter.drawPixmap(square, source->scaled(side, side, Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
               })
            .copy(square);
    };
    const QImage speaker = iconAlone(":/images/widgets/icon_speaker.png");
    const QImage arrow = iconAlone(":/images/widgets/icon_disclosure_indicator.png");
    const QImage nothing = render(square.size(), [](QPainter&) {});
    // The three reference pictures must differ from one another, otherwise the comparisons at the
    // end could not tell which icon a row shows.
    ASSERT_NE(speaker, arrow);
    ASSERT_NE(speaker, nothing);
    ASSERT_NE(arrow, nothing);

    const struct
    {
        const char* name;
        bool folder;
        bool current;
        const QImage& icon;
    } cases[] = {
        {"file", false, false, nothing},
        {"folder", true, false, arrow},
        {"current file", false, true, speaker},
        {"current folder", true, true, speaker},
    };
    QListView view;
    for (const auto& row : cases) {
        ListPopupModel model;
        // The functions refer to the case of this round, so the model is made anew for each one.
        model.setSource([] { return 1; },
                        [&](int, int role) -> QVariant {
                            if (role == DialogControlModeList::FolderRole)
                                return row.folder;
                            if (role == DialogControlModeList::CurrentRole)
                                return row.current;
                            return {};
                        });
        DelegateControlModeList delegate(nullptr);
        const QImage image = render(rowRect.size(), [&](QPainter& painter) {
            QStyleOptionViewItem option;
            option.initFrom(&view);
            option.rect = rowRect;
            option.state = QStyle::State_Enabled;
            delegate.paint(&painter, option, model.index(0));
        });
        // The comparison is exact, without a tolerance: the reference was scaled and drawn in the
        // same way, at the same place and on the same background.
        EXPECT_EQ(image.copy(square), row.icon) << row.name;
    }
}

// ---- Dialer ----

TEST_F(ListButtonFixture, DialerBuildsANumberOrSendsTonesDuringACall)
{
    auto& control = build<ButtonControlDialer>(dialer);
    setState(true);
    // Reports the state of the call as the device would: 1 means that a call is on, 0 that it has
    // ended.
    const auto raw = [&](int value) { control.rawValueChanged(nullptr, 0, value, std::string()); };
    std::string shown;
    bool closedByCall = false;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        auto& popup = static_cast<DialogDialer&>(dialog);
        // Keys are numbered by their place: 0 to 2 are the digits 1 to 3, 4 is the digit 5, 9 is
        // the star, 10 the zero and 11 the hash.
        for (const int key : {0, 1, 2})
            popup.numberKey(key)->click();
        // Takes away the last character and not the whole number: "123" becomes "12", and the two
        // signs typed next make "12*#".
        popup.clearKey()->click();
        popup.numberKey(9)->click();  // "*"
        popup.numberKey(11)->click(); // "#"
        shown = popup.display()->text().toStdString();
        popup.callKey()->click();
        closedByCall = !popup.isVisible();
    }));
    EXPECT_EQ(shown, "12*#");
    EXPECT_TRUE(closedByCall);
    // Outside a call the keys only fill the display. The number goes out once, as a whole, when
    // the call key is touched, and the pop-up closes.
    EXPECT_EQ(link.events(), (Lines {"call 12*# 2 7 A0"}));
    link.clearEvents();

    // From here on a call is on, and the same keys behave differently: a digit goes out at once
    // with operation 3, "call 5 3 7 A0", and is added to the display as well.
    raw(1);
    std::string inCall, afterHangUp;
    bool openAfterCallKey = false;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        auto& popup = static_cast<DialogDialer&>(dialog);
        popup.numberKey(4)->click();
        popup.numberKey(10)->click();
        // During a call this key neither sends nor closes anything, so the list of requests at the
        // end has no entry for it.
        popup.callKey()->click();
        openAfterCallKey = popup.isVisible();
        inCall = popup.display()->text().toStdString();
        // The end of the call empties the display while the pop-up stays open, so tones sent
        // earlier do not become part of the next number.
        raw(0);
        afterHangUp = popup.display()->text().toStdString();
        // The call has ended, so this digit starts a new number and is not sent; the expected list
        // holds just the two tones from before.
        popup.numberKey(0)->click();
    }));
    EXPECT_TRUE(openAfterCallKey);
    EXPECT_EQ(inCall, "50");
    EXPECT_EQ(afterHangUp, "");
    EXPECT_EQ(link.events(), (Lines {"call 5 3 7 A0", "call 0 3 7 A0"}));
}

// The title bar's close button empties the display, so a pop-up opened
// again during the same call starts empty.
TEST_F(ListButtonFixture, ClosingTheDialerEmptiesItsDisplay)
{
    auto& control = build<ButtonControlDialer>(dialer);
    setState(true);
    control.rawValueChanged(nullptr, 0, 1, std::string()); // in a call: a refresh keeps the display
    // The last value starts with a text that the display cannot show, so the check for an empty
    // display fails if the second pop-up did not get as far as reading it.
    std::string typed, afterClose, onReopen = "unset";
    bool closed = false;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        auto& popup = static_cast<DialogDialer&>(dialog);
        popup.numberKey(0)->click();
        popup.numberKey(1)->click();
        typed = popup.display()->text().toStdString();
        // The signal of the close button is sent directly, which leaves out the mouse but runs
        // what is connected to it. The display is then read from the closed dialog, which still
        // exists inside this callback.
        Q_EMIT popup.clickedTitleBarClose();
        closed = !popup.isVisible();
        afterClose = popup.display()->text().toStdString();
    }));
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        onReopen = static_cast<DialogDialer&>(dialog).display()->text().toStdString();
    }));
    EXPECT_EQ(typed, "12");
    EXPECT_TRUE(closed);
    EXPECT_EQ(afterClose, "");
    EXPECT_EQ(onReopen, "");
    EXPECT_EQ(link.events(), (Lines {"call 1 3 7 A0", "call 2 3 7 A0"})) << "the digits went out as tones";
}

// The call key on an empty display (nothing typed, or all of it cleared)
// sends nothing and closes the pop-up.
TEST_F(ListButtonFixture, TheDialersCallKeyOnAnEmptyDisplaySendsNothingAndCloses)
{
    build<ButtonControlDialer>(dialer);
    setState(true);
    for (const bool typedAndCleared : {false, true}) {
        bool closed = false;
        ASSERT_TRUE(touch([&](QDialog& dialog) {
            auto& popup = static_cast<DialogDialer&>(dialog);
            if (typedAndCleared) {
                popup.numberKey(4)->click();
                popup.clearKey()->click();
            }
            popup.callKey()->click();
            closed = !popup.isVisible();
        }));
        EXPECT_TRUE(closed) << typedAndCleared;
    }
    // Stays empty over both rounds, which also shows that opening the dialer asks the device for
    // nothing, unlike the contact list and the recent calls.
    EXPECT_EQ(link.events(), Lines {});
}

TEST_F(ListButtonFixture, UnassignedOrOfflineButtonsSendNothing)
{
    build<ButtonControlContactList>(contactList, false);
    // Without a device the touch opens no pop-up at all, so the callback has nothing to do.
    EXPECT_FALSE(touch([](QDialog&) {}));
    // This button has a device that has not reported yet, which is a different case: the pop-up
    // does open, on its offline page, and still nothing is sent.
    auto& dialerControl = build<ButtonControlDialer>(dialer);
    int pageShown = -1;
    ASSERT_TRUE(touch([&](QDialog& dialog) {
        pageShown = static_cast<DialogDialer&>(dialog).currentPage();
    }));
    EXPECT_EQ(pageShown, 1) << "not reported yet: offline";
    EXPECT_FALSE(dialerControl.isOnline());
    EXPECT_TRUE(link.events().empty());
    // The button is back in its released look after the touch, so the pop-up's loop between press
    // and this check did not leave it pressed.
    EXPECT_EQ(button->touchState(), "OffReleased");
}

// ---- Factories ----

TEST(ListButtonFactories, RoundTripsKeepTheKindAndNoConfirmation)
{
    struct Case
    {
        const char* type;
        int number;
        const char* templateName;
    };
    const Case cases[] = {{trackList, WIDGETTYPE_TRACKLISTBUTTON, "Track List"},
                          {contactList, WIDGETTYPE_CONTACTLISTBUTTON, "Contact List"},
                          {recentList, WIDGETTYPE_RECENTLISTBUTTON, "Recent List"},
                          {dialer, WIDGETTYPE_DIALER, "Dialer"},
                          {sourceAndPgm, WIDGETTYPE_SOURCEANDPGMBUTTON, "SourceAndPGM"},
                          {albumArt, WIDGETTYPE_ALBUMART, "Album Art"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        IWidgetFactory* factory = exactWidgetFactory(c.type);
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory->templateNames(), IWidgetFactory::TextList {c.templateName});
        DictionaryType properties = factory->defaultProperties(0);
        EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE)), c.type);
        // Switched on deliberately: these kinds do not keep a confirmation, so it has to come back
        // as false at the end of the round trip.
        properties.set(WIDGET_CONTROL_CONFIRMATIONENABLE, 0, true);
        // Only the text for on is set. The way back must give the same text for on and off, as
        // these buttons have a single caption.
        properties.set(WIDGET_TEXT_ONTEXT, 0, std::string("Calls"));
        const std::unique_ptr<WidgetInfo> info = factory->toWidgetInfo(properties);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->WidgetType, c.number);
        ASSERT_NE(info->design(), nullptr);
        EXPECT_EQ(info->design()->widgetType(), c.number);
        ASSERT_TRUE(info->Parameter);
        // The device, parameter and address are filled in by hand on the widget info, so the check
        // of the address below is about the way back to properties alone.
        info->Parameter->slot(0).DeviceId = 7;
        info->Parameter->slot(0).ParameterId = "List";
        info->Parameter->slot(0).Address = "A0";
        const DictionaryType back = factory->fromWidgetInfo(0, *info);
        EXPECT_FALSE(anyCastBoolOrFalse(back.get(WIDGET_CONTROL_CONFIRMATIONENABLE)));
        EXPECT_EQ(anyCastStringOrEmpty(back.get(WIDGET_TEXT_ONTEXT)), "Calls");
        EXPECT_EQ(anyCastStringOrEmpty(back.get(WIDGET_TEXT_OFFTEXT)), "Calls");
        EXPECT_EQ(anyCastStringOrEmpty(back.get(WIDGET_CONTROL_PARAMETERADDRESS)), "A0");
        EXPECT_TRUE(factory->isKeyHidden(2, WIDGET_GENERAL_VISIBLE));
        EXPECT_FALSE(factory->isKeyHidden(0, WIDGET_GENERAL_VISIBLE));
    }
    // The round trip above cannot show which direction drops the confirmation. Here it is set in
    // the stored design itself, so it must be the reading of the info that leaves it out.
    WidgetInfo stored(WIDGETTYPE_CONTACTLISTBUTTON);
    stored.design<ContactListButtonWidgetInfo>()->Confirmation = true;
    EXPECT_FALSE(anyCastBoolOrFalse(
        exactWidgetFactory(contactList)->fromWidgetInfo(0, stored).get(WIDGET_CONTROL_CONFIRMATIONENABLE)));
}

TEST_F(ListButtonFixture, SisterKindsBrowseLikeATrackList)
{
    for (const char* type : {sourceAndPgm, albumArt}) {
        auto& control = build<ButtonControlTrackList>(type);
        // Eight of ten entries are there, so rows 8 and 9 are open and one chunk from row 8 covers
        // them. The events need no clearing between the two kinds, since build does that.
        control.dictionaryValueChanged(nullptr, 0, page(10, 0, 8));
        EXPECT_EQ(link.events(), (Lines {"list 8 8 7"})) << type;
    }
}

} // namespace

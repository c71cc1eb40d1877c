/*
 * Exercises the in-memory panel model without any XML: which parts a new object owns, and what
 * each changing call touches and leaves alone. A configuration owns its global settings, pages and
 * devices, a page owns its widgets, and a widget's type number decides which design object it
 * gets. The tests build such trees by setting public members and moving unique_ptrs in, run one
 * operation, then look at the affected and the unaffected parts. The default unlock code is shared
 * by the whole process, so the test that changes it has to put it back.
 */
#include "Export/Panel/PanelConfig.h"
#include "Export/Panel/PanelRoot.h"

#include <gtest/gtest.h>

using namespace QZTExport;

TEST(PanelModel, NewConfigurationHoldsItsSixPartsAndTheExportDefaults)
{
    const PanelConfig config;
    EXPECT_EQ(config.Version, 1);
    // A fatal check, because the lines below dereference these pointers; a missing part ends the
    // test here instead of crashing the whole run.
    ASSERT_TRUE(config.Global && config.Pages && config.RedrawEvents && config.Images && config.Pdfs
                && config.Devices);
    const PanelGlobal& global = *config.Global;
    ASSERT_TRUE(global.ScreenLock);
    EXPECT_EQ(global.ScreenLock->ScreenLockTime, 60);
    EXPECT_FALSE(global.ScreenLock->Enable);
    EXPECT_EQ(global.ScreenLock->ScreenUnlockCode, "9274");
    ASSERT_TRUE(global.ReadOnly);
    EXPECT_EQ(global.ReadOnly->ExportApp, 0);
    EXPECT_FALSE(global.ReadOnlyFlag);
    EXPECT_TRUE(global.OfflineIndicator);
    EXPECT_TRUE(global.NoAssignIndicator);
    EXPECT_EQ(config.Pages->HomePage, -1);
    EXPECT_EQ(config.Pages->FallbackPage, -1);
}

TEST(PanelModel, TheDefaultUnlockCodeIsASetting)
{
    // The default is taken when a PanelScreenLock is constructed, so the object built between the
    // two calls keeps its code after the default has been put back. Without the second call, other
    // tests in the same process that expect the usual default would depend on the order in which
    // they run.
    PanelSettings::setDefaultUnlockCode("1357");
    const PanelScreenLock changed;
    PanelSettings::setDefaultUnlockCode("9274");
    EXPECT_EQ(changed.ScreenUnlockCode, "1357");
    EXPECT_EQ(PanelScreenLock().ScreenUnlockCode, "9274");
}

TEST(PanelModel, EachKindGetsItsDesignAndABindingWhereItHasOne)
{
    // The flags stand in the order of the checks in the loop below, with the binding last. A row
    // sets at most one design flag, so a widget that got a second design would fail as well as one
    // that got none.
    struct Case
    {
        int type;
        bool button, slider, rectangle, label, vellmar, sjInput, transport, playInfo, albumArt, listPop, pdf, meter,
            indicator, binding;
    };
    // Types 0, 5 and 20 share the button design. Types 7 and 16 have a design but no binding,
    // while 21 and -1 get neither, which shows that an unknown number is accepted by the
    // constructor.
    const Case cases[] = {
        {0, true, false, false, false, false, false, false, false, false, false, false, false, false, true},
        {5, true, false, false, false, false, false, false, false, false, false, false, false, false, true},
        {20, true, false, false, false, false, false, false, false, false, false, false, false, false, true},
        {6, false, true, false, false, false, false, false, false, false, false, false, false, false, true},
        {7, false, false, true, false, false, false, false, false, false, false, false, false, false, false},
        {8, false, false, false, true, false, false, false, false, false, false, false, false, false, true},
        {9, false, false, false, false, true, false, false, false, false, false, false, false, false, true},
        {11, false, false, false, false, false, true, false, false, false, false, false, false, false, true},
        {12, false, false, false, false, false, false, true, false, false, false, false, false, false, true},
        {13, false, false, false, false, false, false, false, true, false, false, false, false, false, true},
        {14, false, false, false, false, false, false, false, false, true, false, false, false, false, true},
        {15, false, false, false, false, false, false, false, false, false, true, false, false, false, true},
        {16, false, false, false, false, false, false, false, false, false, false, true, false, false, false},
        {17, false, false, false, false, false, false, false, false, false, false, false, true, false, true},
        {18, false, false, false, false, false, false, false, false, false, false, false, false, true, true},
        {21, false, false, false, false, false, false, false, false, false, false, false, false, false, false},
        {-1, false, false, false, false, false, false, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const PanelWidget widget(c.type);
        // Names the type in a failure message, since the failing line is the same for every row.
        SCOPED_TRACE(c.type);
        // The unique_ptr converts to bool only explicitly, so the cast is needed to compare
        // presence with the flag.
        EXPECT_EQ(bool(widget.ButtonDesign), c.button);
        EXPECT_EQ(bool(widget.SliderDesign), c.slider);
        EXPECT_EQ(bool(widget.RectangleDesign), c.rectangle);
        EXPECT_EQ(bool(widget.LabelDesign), c.label);
        EXPECT_EQ(bool(widget.VellmarDesign), c.vellmar);
        EXPECT_EQ(bool(widget.SjInputDesign), c.sjInput);
        EXPECT_EQ(bool(widget.TransportationDesign), c.transport);
        EXPECT_EQ(bool(widget.PlayInformationDesign), c.playInfo);
        EXPECT_EQ(bool(widget.AlbumArtDesign), c.albumArt);
        EXPECT_EQ(bool(widget.ListPopDesign), c.listPop);
        EXPECT_EQ(bool(widget.PdfDesign), c.pdf);
        EXPECT_EQ(bool(widget.MeterDesign), c.meter);
        EXPECT_EQ(bool(widget.IndicatorDesign), c.indicator);
        EXPECT_EQ(bool(widget.Parameter), c.binding);
        // No kind starts with a text; a caller has to hand one over, as the copy test does with
        // setText.
        EXPECT_FALSE(widget.Text);
    }
}

TEST(PanelModel, ForgettingADeviceDependsOnTheKind)
{
    // The loop forgets device 9 in every row. The last two columns tell which kind the widget has
    // afterwards and whether its binding was reset.
    struct Case
    {
        int type;
        std::uint32_t boundTo;
        int typeAfter;
        bool forgotten;
    };
    // In the first row type 3 is bound to 9, so it ends as type 0 with an empty binding. In the
    // last row the same type is bound to 8 and stays 3, so the device must match before anything
    // changes.
    const Case cases[] = {
        {3, 9, 0, true},   // a recall button becomes an on/off button
        {20, 9, 0, true},  //
        {6, 9, 6, true},   // a slider keeps its kind
        {18, 9, 18, true}, //
        {5, 9, 5, false},  // a page-control button keeps its binding
        {3, 8, 3, false},  // bound to another device
    };
    for (const Case& c : cases) {
        PanelWidget widget(c.type);
        widget.Parameter->DeviceId = c.boundTo;
        // Values that differ from the reset state, so that a binding left untouched can be told
        // from a cleared one.
        widget.Parameter->Send->Param = {"A:B"};
        widget.Parameter->OnOffInversed = true;
        widget.clearParameterOfDevice(9);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(widget.WidgetType, c.typeAfter);
        // Device 0 means not bound. Comparing two booleans lets one line serve both outcomes: for
        // type 5 the id is still 9, so false is compared with false.
        EXPECT_EQ(widget.Parameter->DeviceId == 0, c.forgotten);
        EXPECT_EQ(widget.Parameter->Send->Param.empty(), c.forgotten);
        EXPECT_EQ(widget.Parameter->OnOffInversed, !c.forgotten);
    }
}

TEST(PanelModel, DeletingTheMonitorDeviceClearsTheMonitor)
{
    PanelDevices devices;
    for (const std::uint32_t id : {4u, 5u}) {
        auto device = std::make_unique<PanelDevice>();
        device->DevId = id;
        devices.devices.emplace_back(std::move(device));
    }
    devices.MonitorDevId = 5;
    // An id that is not in the list must remove nothing and leave the monitor setting alone.
    devices.deleteDevice(7);
    EXPECT_EQ(devices.devices.size(), 2u);
    EXPECT_EQ(devices.MonitorDevId, 5u);
    devices.deleteDevice(5);
    ASSERT_EQ(devices.devices.size(), 1u);
    EXPECT_EQ(devices.devices[0]->DevId, 4u);
    // Were the id 5 kept here, the monitor would refer to a device that is no longer in the list.
    EXPECT_EQ(devices.MonitorDevId, 0u);
}

TEST(PanelModel, DetachingASettingsImageResetsOnlySettingsReferencesToIt)
{
    PanelConfig config;
    // Image type 1 marks a settings image and 0 a preset one. The same number 3 is used for both,
    // so a match on the number alone would show up as a wrongly reset background.
    config.Global->ScreenLock->Image->ImageId = 3;
    config.Global->ScreenLock->Image->ImageType = 1;
    auto page = std::make_unique<PanelPage>();
    page->Background->Image->ImageId = 3;
    page->Background->Image->ImageType = 0; // a preset picture of the same number
    auto button = std::make_unique<PanelWidget>(PANELWIDGET_PRESETRECALLBUTTON);
    button->ButtonDesign->Off->Image->ImageId = 3;
    button->ButtonDesign->Off->Image->ImageType = 1;
    // Differs from the 3 expected after the reset, so the check on the expansion mode proves that
    // it was changed.
    button->ButtonDesign->Off->Image->ExpansionMode = 1;
    auto vellmar = std::make_unique<PanelWidget>(PANELWIDGET_VELLMAR);
    vellmar->VellmarDesign->Background->Image->ImageId = 3;
    vellmar->VellmarDesign->Background->Image->ImageType = 1;
    page->Widgets->append(std::move(button));
    page->Widgets->append(std::move(vellmar));
    config.Pages->pages.emplace_back(std::move(page));

    // An unset reference holds -1, so detaching -1 must not touch references that are in use.
    config.detachImageIdFromAllSettingsImages(-1);
    EXPECT_EQ(config.Global->ScreenLock->Image->ImageId, 3);

    config.detachImageIdFromAllSettingsImages(3);
    // The page was moved into the configuration, so the local pointer is empty by now and the page
    // is reached through its owner.
    const PanelPage& held = *config.Pages->pages[0];
    EXPECT_EQ(config.Global->ScreenLock->Image->ImageId, -1);
    EXPECT_EQ(held.Background->Image->ImageId, 3);
    const PanelImageRef& off = *held.Widgets->getWidgetByIndex(0)->ButtonDesign->Off->Image;
    // The whole reference goes back to its unset state, type and expansion mode included, not just
    // the number.
    EXPECT_EQ(off.ImageId, -1);
    EXPECT_EQ(off.ImageType, 0);
    EXPECT_EQ(off.ExpansionMode, 3);
    // The Vellmar design is not among the designs with settings images.
    EXPECT_EQ(held.Widgets->getWidgetByIndex(1)->VellmarDesign->Background->Image->ImageId, 3);
}

TEST(PanelModel, PagesAreFoundByIndexAndReplacedById)
{
    PanelPages pages;
    // The ids 4 and 6 differ from the indexes 0 and 1, so mixing up index and id cannot pass
    // unnoticed.
    for (const int id : {4, 6}) {
        auto page = std::make_unique<PanelPage>();
        page->PageId = id;
        page->Title = "page " + std::to_string(id);
        pages.pages.emplace_back(std::move(page));
    }
    // Index -1 and index 2, one past the last of two pages, both give null rather than reading
    // outside the list.
    EXPECT_EQ(pages.getPageByIndex(-1), nullptr);
    EXPECT_EQ(pages.getPageByIndex(2), nullptr);
    EXPECT_EQ(pages.getPageByIndex(1)->PageId, 6);

    auto replacement = std::make_unique<PanelPage>();
    replacement->Title = "new";
    // Null means the page was taken over. The replacement carries no id of its own here; it ends
    // up with the id it was stored under, so lookups by 6 still work.
    EXPECT_EQ(pages.setPage(std::move(replacement), 6), nullptr);
    EXPECT_EQ(pages.getPageByIndex(1)->Title, "new");
    EXPECT_EQ(pages.getPageByIndex(1)->PageId, 6);
    auto stranger = std::make_unique<PanelPage>();
    // With no page of id 9 the result is not null and the list keeps its two pages: setPage
    // replaces but does not append.
    EXPECT_NE(pages.setPage(std::move(stranger), 9), nullptr);
    EXPECT_EQ(pages.pages.size(), 2u);
}

TEST(PanelModel, AWidgetCopyCarriesTheDesignOfItsKindOnly)
{
    PanelWidget widget(PANELWIDGET_SLIDER);
    widget.Left = -5;
    widget.ZOrder = 3;
    widget.SliderDesign->Knob->Width = 33;
    // A slider is deliberately given a button design too. The copy must lack it, because cloning
    // goes by the widget type and not by which pointers are set.
    widget.setButtonDesign(std::make_unique<PanelButtonDesign>());
    auto text = std::make_unique<PanelText>();
    text->DisplayText = "Gain";
    widget.setText(std::move(text));

    const std::unique_ptr<PanelWidget> copy = widget.clone();
    EXPECT_EQ(copy->WidgetType, PANELWIDGET_SLIDER);
    EXPECT_EQ(copy->Left, -5);
    EXPECT_EQ(copy->ZOrder, 3);
    ASSERT_TRUE(copy->SliderDesign);
    EXPECT_EQ(copy->SliderDesign->Knob->Width, 33);
    // A different address shows that the design was duplicated; a shared one would let edits to
    // the copy reach the source.
    EXPECT_NE(copy->SliderDesign.get(), widget.SliderDesign.get());
    EXPECT_FALSE(copy->ButtonDesign);
    ASSERT_TRUE(copy->Text);
    EXPECT_FALSE(copy->Text->Font); // a text without font stays without
    EXPECT_EQ(copy->Text->DisplayText, "Gain");
    ASSERT_TRUE(copy->Parameter);

    PanelWidget unknown(25);
    EXPECT_FALSE(unknown.clone()->Parameter);
}

TEST(PanelModel, APageCopyIsDeep)
{
    PanelPage page;
    page.PageId = 8;
    page.Title = "Main";
    page.PowerUser = true;
    page.Widgets->append(std::make_unique<PanelWidget>(PANELWIDGET_METER));
    const std::unique_ptr<PanelPage> copy = page.clone();
    // Changed only after the copy was made. The copy still reads 10, the width a new meter starts
    // with, so the clone reaches down to the parts of a widget's design.
    page.Widgets->getWidgetByIndex(0)->MeterDesign->Slit->Width = 77;
    EXPECT_EQ(copy->PageId, 8);
    EXPECT_EQ(copy->Title, "Main");
    EXPECT_TRUE(copy->PowerUser);
    ASSERT_EQ(copy->Widgets->count(), 1u);
    EXPECT_EQ(copy->Widgets->getWidgetByIndex(0)->MeterDesign->Slit->Width, 10);
}

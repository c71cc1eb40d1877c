/*
 * Builds the device binding of one widget in stages. readSlots first turns the parameter slots
 * into a device, an inversion flag and addresses, then applyDesign adds the values of the design.
 * For some kinds applyDesign also rewrites or extends the addresses already stored, so it has to
 * run second. A page-control button without a parameter table gets its device and page from
 * applyPageJump. An ExportError passes out through exportBinding, whose unique_ptr frees the
 * partly filled binding.
 */
#include "Export/Conversion/BindingExport.h"

#include "Export/Conversion/ExportCodes.h"
#include "Export/Conversion/ExportError.h"
#include "Export/Panel/EPanelWidgetType.h"
#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/IndicatorWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/WidgetInfo.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace QZTExport {

namespace {

// The part of a preset-recall address that the tablet sends: all but its
// first 8 characters.
constexpr std::size_t kRecallPrefixLength = 8;

bool isOneOf(std::int32_t type, std::initializer_list<std::int32_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Result of readSlots: the addresses to send in slot order, but a single receive address, which
// later slots replace. Both stay empty for kinds that readSlots does not list.
struct Addresses
{
    std::vector<std::string> send;
    std::string receive;
};

// Visits the assigned slots: the device, inversion and addresses.
Addresses readSlots(std::int32_t type, const WidgetParamInfo& table, PanelParameter& binding,
                    const IExportQueries& queries)
{
    Addresses addresses;
    for (std::size_t index = 0; index < WidgetParamInfo::SlotCount; ++index) {
        const WidgetParamInfoPerParam& slot = table.slot(index);
        if (slot.DeviceId == 0)
            continue;
        binding.DeviceId = slot.DeviceId;
        const std::string model = queries.deviceModelText(slot.DeviceId);
        // Both lookups need a model and a parameter id. A slot lacking either leaves OnOffInversed
        // as an earlier slot set it.
        const bool known = !slot.ParameterId.empty() && !model.empty();
        if (known)
            binding.OnOffInversed = queries.isInvertedOnOffTable(model, slot.ParameterId);
        // The slot's own address takes precedence over the looked-up one. If neither exists, the
        // empty string is still pushed for the listed kinds, so send keeps one entry per assigned
        // slot.
        std::string address = slot.Address;
        if (address.empty() && known)
            address = queries.commandAddress(model, slot.ParameterId);
        if (isOneOf(type, {0, 2, 12, 13, 15, 17, 18})) {
            addresses.send.push_back(address);
        } else if (isOneOf(type, {3, 4, 6, 8, 20})) {
            addresses.send.push_back(address);
            // A slot without its own address falls back to the first sent address, not to its own
            // looked-up one. If slot 0 sends "A" and slot 1 looks up "C", send is {"A", "C"} and
            // receive is "A".
            addresses.receive = !slot.Address.empty() ? slot.Address : addresses.send.front();
        }
    }
    return addresses;
}

// Any text other than the stateful one gives 0; unlike tooltipTypeCode, it does not throw for an
// unknown text.
std::int32_t indicatorMode(const RecallButtonWidgetInfo& recall)
{
    return recall.getIndicatorMode() == "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL" ? 1 : 0;
}

// Whole seconds of a decimal text, in milliseconds ("2.9" gives 2000).
std::int32_t intervalMilliseconds(const std::string& text)
{
    double seconds = 0;
    // from_chars ignores the locale and accepts no leading blank or plus sign. It may stop early,
    // as in "2s", so the check below also requires that end is the end of the text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    const double milliseconds = std::trunc(seconds) * 1000;
    // The range is tested on the double, before the cast could overflow: 2147483 seconds fit as
    // 2147483000, while 2147484 seconds are refused. Negative intervals pass, so "-1.5" gives
    // -1000.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(milliseconds)
        || std::fabs(milliseconds) > std::numeric_limits<std::int32_t>::max())
        throw ExportError("direct-play interval \"" + text + "\" is not a number of seconds");
    return static_cast<std::int32_t>(milliseconds);
}

std::unique_ptr<PanelParamSdOneshot> makeOneshot(const DirectPlayButtonWidgetInfo& button)
{
    auto oneshot = std::make_unique<PanelParamSdOneshot>();
    const std::string target = button.getSdOneshotTargetAttributeType();
    oneshot->SdOneshotTargetName = button.getSdOneshotTargetName();
    // Throws for an unknown target, so directPlayModeCode on the next line runs only with a target
    // it has a mode table for.
    oneshot->SdOneshotTargetAttributeType = directPlayTargetCode(target);
    oneshot->SdOneshotPlayMode = directPlayModeCode(target, button.getSdOneshotPlayMode());
    oneshot->SdOneshotTopPlay = button.SdOneshotTopPlay;
    oneshot->SdOneshotIntervalMilliSec = intervalMilliseconds(button.getSdOneshotIntervalSec());
    return oneshot;
}

// The value settings that come from the widget's design, by kind.
void applyDesign(std::int32_t type, const WidgetInfo& widget, PanelParameter& binding, const IExportQueries& queries)
{
    PanelSendParam& send = *binding.Send;
    PanelReceiveParam& receive = *binding.Receive;
    // Each branch asks for its design only when the kind matches. A null design therefore falls
    // through the whole chain and leaves the settings as they were.
    if (const auto* incDec = type == 2 ? widget.design<IncDecButtonWidgetInfo>() : nullptr) {
        send.Upper = incDec->QztUpperValue;
        send.Lower = incDec->QztLowerValue;
        send.Step = incDec->QztIncDecStep;
    } else if (const auto* recall = isOneOf(type, {3, 4, 20}) ? widget.design<RecallButtonWidgetInfo>() : nullptr) {
        send.IndicatorMode = indicatorMode(*recall);
        if (type == 3 && !send.Param.empty() && !send.Param.front().empty()) {
            const std::string& address = send.Param.front();
            if (address.size() < kRecallPrefixLength)
                throw ExportError("preset-recall address \"" + address + "\" is too short");
            // The number is copied out first, because address refers into send.Param and dies with
            // the assignment below. Ten characters leave the last two; exactly eight leave an
            // empty number. Further sent addresses are dropped, and receive gets the same number.
            const std::string number = address.substr(kRecallPrefixLength);
            send.Param = {number};
            receive.Param = number;
        }
    } else if (const auto* slider = type == 6 ? widget.design<SliderWidgetInfo>() : nullptr) {
        send.Upper = slider->QztUpperValue;
        send.Lower = slider->QztLowerValue;
        send.StartPos = slider->HomePosition;
        receive.TooltipType = tooltipTypeCode(slider->getTooltipType());
    } else if (const auto* value = type == 8 ? widget.design<ValueWidgetInfo>() : nullptr) {
        send.StartPos = value->HomePosition;
        receive.TooltipType = displayTypeCode(value->getDisplayType());
    } else if (const auto* indicator = type == 18 ? widget.design<IndicatorWidgetInfo>() : nullptr) {
        // An indicator without a range for zone 1 keeps the default split.
        if (const ZoneRangeInfo* range = indicator->findZoneRangeOfZone(1))
            send.SplitPos = range->QztThreshold;
    } else if (const auto* play = type == 19 ? widget.design<DirectPlayButtonWidgetInfo>() : nullptr) {
        // readSlots collects no addresses for kind 19, so this command is appended to the Param
        // that PanelParameter started with.
        send.Param.push_back(queries.directPlayBehaviorCommand(play->getSdOneshotPlayBehavior()));
        send.setSdOneshot(makeOneshot(*play));
    }
}

// A page-control button without a parameter table jumps to its page
// through device 1.
void applyPageJump(const WidgetInfo& widget, PanelParameter& binding)
{
    const auto* pageControl = widget.design<PageControlButtonWidgetInfo>();
    // A PageId of -1 means no page to jump to, and the binding keeps its device and addresses.
    if (!pageControl || pageControl->PageId == -1)
        return;
    const std::string page = std::to_string(pageControl->PageId);
    binding.Send->Param = {page};
    binding.Receive->Param = page;
    binding.DeviceId = 1;
}

} // namespace

std::unique_ptr<PanelParameter> exportBinding(std::int32_t panelType, const WidgetInfo& widget,
                                              const IExportQueries& queries)
{
    auto binding = std::make_unique<PanelParameter>();
    if (widget.Parameter) {
        Addresses addresses = readSlots(panelType, *widget.Parameter, *binding, queries);
        // With no collected addresses both Param members keep their initial values. Otherwise
        // receive is assigned too, and is empty for the kinds that only send.
        if (!addresses.send.empty()) {
            binding->Send->Param = std::move(addresses.send);
            binding->Receive->Param = addresses.receive;
        }
    }
    applyDesign(panelType, widget, *binding, queries);
    // Tests for the table itself, so a button whose table has no assigned slot gets no page jump.
    if (!widget.Parameter && panelType == PANELWIDGET_PAGECONTROLBUTTON)
        applyPageJump(widget, *binding);
    return binding;
}

} // namespace QZTExport

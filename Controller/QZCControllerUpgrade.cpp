// Format upgrade and open-time repair of QZCController: a file of an older
// format version is brought to the current one in memory, step by step;
// widget parameters that this computer cannot serve are set aside while the
// file is open.

#include "Controller/QZCController.h"

#include "Controller/Communications/Discovery/ModelUnitId.h"
#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Designs/DirectSetButtonWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/ImageInfoRef.h"
#include "Model/ProjectRoot.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Returned by the step 5 rewrites when they get no device list or no widgets. A return of 0 means
// the pass ran, even if it changed nothing.
constexpr int kNotDone = static_cast<int>(0x80000000u);
// Bounds every slot loop below. fitButtonValues uses the same index for the button value arrays,
// so those need an entry for each slot.
constexpr std::size_t kSlots = WidgetParamInfo::SlotCount;

// Goes through indicatorModeToString for the test and indicatorModeFromString for the assignment
// in setStatelessRecallIndicators, so the two conversions must agree on this exact text.
const char* const kPressIndicator = "ID_RESSTR_LISTS_INDICATORMODE_PRESS";

// The models whose parameter keys carry their channel fields in the order
// the older files stored them.
bool hasOldChannelOrder(const std::string& model)
{
    // An empty model name, which modelOf gives for an unlisted device, matches none of these, so
    // slots without a known device keep their keys.
    return model == "QRV3" || model == "QRV5-D" || model == "QJW7-D";
}

// The numeric model codes of the oldest files and the models they name. A
// code whose model this program's specification does not name is kept.
const std::map<std::int32_t, std::string>& modelCodes()
{
    // Built once, on the first call. The value -1 must stay out of the keys, because
    // upgradeModelCodes writes it to mark a device that already goes by name.
    static const std::map<std::int32_t, std::string> codes{
        {0, "QRV3"},     {1, "QRV5-D"},    {2, "QJW7-D"},    {3, "QAP4140"},    {4, "QAP4280"},
        {5, "QAP4140-D"}, {6, "QAP4280-D"}, {7, "QAP8140"},   {8, "QAP8280"},    {9, "QAP8140-D"},
        {10, "QAP8280-D"}, {11, "ZJi8"},    {12, "ZJo8"},
    };
    return codes;
}

std::string modelOf(const DevicesInfo* devices, std::uint32_t deviceId)
{
    // A missing device list and an unknown id both give an empty name. Callers that must tell an
    // unknown device from one without a name call findDeviceInfo themselves.
    const DeviceInfo* device = devices ? devices->findDeviceInfo(deviceId) : nullptr;
    return device ? device->ModelName : std::string();
}

std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields;
    // Adjacent commas are not merged: "4,,7" gives three fields, the middle one empty, and joining
    // them with commas gives the same text back. An empty text gives one empty field.
    boost::split(fields, text, [](char c) { return c == ','; });
    return fields;
}

// One pass over the widget lists of every page.
template <class Visit>
void forEachWidget(const PanelsInfo* panels, Visit visit)
{
    for (WidgetInfo* widget : QZCController::collectWidgets(panels))
        visit(*widget);
}

void convertText(std::string& text)
{
    // Works in place on one text, so it can be handed to for_each over the value arrays. The text
    // is written back only if the conversion changed it.
    std::string converted;
    if (QZCController::convertLegacyValueText(converted, text))
        text = converted;
}

// The step loop of both chains: the kiosk's goes from 5 straight to 7, the
// editor's through 6. A version-6 file (which only the editor writes) takes
// the editor's device-order repair in the kiosk too and goes on to 7 and 10
// instead of staying half upgraded. Versions without steps (0, 8, 9, 10 and
// above) end the loop unchanged.
void upgradeChain(const QZCController& controller, ProjectConfig& config, bool kiosk)
{
    // Each case stores a higher version before the next turn, so the loop comes to an end. From
    // version 3 the kiosk passes 4, 5, 7 and 10, the editor 4, 5, 6, 7 and 10.
    for (;;) {
        switch (config.FileFormatVersion) {
        case 1:
            controller.upgradeDeviceKinds(config);
            config.FileFormatVersion = 2;
            break;
        case 2:
            controller.upgradeModelCodes(config);
            // Must follow upgradeModelCodes: the address is looked up by ModelName, which the
            // oldest files gain only in the line above.
            controller.rebuildRecallAddresses(config, true);
            config.FileFormatVersion = 3;
            break;
        case 3:
        // Versions 3 and 4 share one step that raises the version by one, so a version 3 file
        // takes it twice before it reaches 5. The step must therefore stand being repeated.
        case 4:
            controller.rebuildRecallAddresses(config, false);
            controller.setStatelessRecallIndicators(config);
            config.FileFormatVersion += 1;
            break;
        case 5:
            controller.upgradeDeviceStep5(config);
            config.FileFormatVersion = kiosk ? 7 : 6;
            break;
        case 6:
            controller.repairDeviceOrder(config);
            config.FileFormatVersion = 7;
            break;
        case 7:
            controller.upgradeLegacyValueTexts(config);
            config.FileFormatVersion = 10;
            break;
        default:
            return;
        }
    }
}

} // namespace

// ---- Model walks --------------------------------------------------------------

std::vector<PanelInfo*> QZCController::collectPanels(const PanelsInfo* panels)
{
    // The pointers are borrowed: the model keeps ownership, and they hold only while its entries
    // are neither removed nor replaced. Null entries are dropped, so an index into the result need
    // not match the index in the model.
    std::vector<PanelInfo*> collected;
    if (!panels)
        return collected;
    for (const auto& panel : panels->panels) {
        if (panel)
            collected.push_back(panel.get());
    }
    return collected;
}

std::vector<PageInfo*> QZCController::collectPages(const PanelsInfo* panels)
{
    // Pages come in stored order, panel by panel, not in the order of PageOrder. A null panels
    // pointer ends as an empty list through collectPanels.
    std::vector<PageInfo*> collected;
    for (const PanelInfo* panel : collectPanels(panels)) {
        if (!panel->Pages)
            continue;
        for (const auto& page : panel->Pages->pages) {
            if (page)
                collected.push_back(page.get());
        }
    }
    return collected;
}

std::vector<WidgetInfo*> QZCController::collectWidgets(const PanelsInfo* panels)
{
    // The step methods use this walk when the position of a widget does not matter.
    // repairWidgetParameters needs ids and indexes and so walks the lists itself.
    std::vector<WidgetInfo*> collected;
    for (const PageInfo* page : collectPages(panels)) {
        if (!page->Widgets)
            continue;
        for (const auto& widget : page->Widgets->widgets) {
            if (widget)
                collected.push_back(widget.get());
        }
    }
    return collected;
}

// ---- The chains -----------------------------------------------------------------

void QZCController::upgradeProjectForKiosk(ProjectRoot* project) const
{
    // A project without a configuration is left alone. The upgrade changes the configuration in
    // place.
    if (ProjectConfig* config = getProjectConfig(project))
        upgradeChain(*this, *config, true);
}

void QZCController::upgradeProject(ProjectRoot* project) const
{
    if (ProjectConfig* config = getProjectConfig(project))
        upgradeChain(*this, *config, false);
}

// ---- Steps ------------------------------------------------------------------------

void QZCController::upgradeDeviceKinds(ProjectConfig& config) const
{
    if (!config.Devices)
        return;
    for (const auto& device : config.Devices->devices) {
        // Works on the numeric kind, before upgradeModelCodes turns codes into names. That table
        // ends at 12, so a device set to 18 here keeps its number in the next step.
        if (device && device->Model == 20)
            device->Model = 18;
    }
}

void QZCController::upgradeModelCodes(ProjectConfig& config) const
{
    if (!config.Devices)
        return;
    for (const auto& device : config.Devices->devices) {
        // A model of -1 means that ModelName already holds the model, so such a device must not be
        // looked up again.
        if (!device || device->Model == -1)
            continue;
        const auto named = modelCodes().find(device->Model);
        if (named == modelCodes().end())
            continue;
        // Name and marker change together: a device with code 3 ends with ModelName "QAP4140" and
        // Model -1. A code missing from the table leaves both fields as they were.
        device->ModelName = named->second;
        device->Model = -1;
    }
}

void QZCController::rebuildRecallAddresses(ProjectConfig& config, bool always) const
{
    if (!m_subController)
        return;
    for (WidgetInfo* widget : collectWidgets(config.Controllers.get())) {
        if (widget->WidgetType != WIDGETTYPE_RECALLBUTTON || !widget->Parameter)
            continue;
        // The address of each slot is built anew from its model and parameter key. The stored
        // address is only compared, never used as a source.
        for (std::size_t index = 0; index < kSlots; ++index) {
            WidgetParamInfoPerParam& slot = widget->Parameter->slot(index);
            const std::string model = modelOf(config.Devices.get(), slot.DeviceId);
            if (slot.DeviceId == 0 || !isComponentModel(model))
                continue;
            Device::ChannelCaptionList captions;
            m_subController->getChannelCaptions(captions, model, slot.ParameterId);
            // Only the first caption is looked at. If there is none, or it is not a numbered one,
            // the stored address stays.
            if (captions.empty() || !isNumberedCaption(model, captions.front().first))
                continue;
            std::string address = m_subController->getCommandAddress(model, slot.ParameterId);
            // The address may be a template. The first "%x" in it, two characters long, gives way
            // to the second half of the first caption pair: "a%xb" with "3" becomes "a3b". An
            // address without the mark is taken as it is.
            const std::size_t at = address.find("%x");
            if (at != std::string::npos)
                address.replace(at, 2, captions.front().second);
            if (always || address != slot.Address)
                slot.Address = address;
        }
    }
}

void QZCController::setStatelessRecallIndicators(ProjectConfig& config) const
{
    if (!m_subController)
        return;
    for (WidgetInfo* widget : collectWidgets(config.Controllers.get())) {
        auto* design = widget->design<RecallButtonWidgetInfo>();
        // Type and design must both say recall button before the design is used. A widget already
        // in press mode has nothing to change.
        if (widget->WidgetType != WIDGETTYPE_RECALLBUTTON || !design || !widget->Parameter
            || indicatorModeToString(design->IndicatorMode) == kPressIndicator)
            continue;
        // Tracks whether there was any slot to judge. Without it a button with no assigned slot
        // would pass as stateless, since allStateless starts out true.
        bool assigned = false;
        bool allStateless = true;
        // Stops at the first assigned slot whose parameter has a state; one such slot is enough to
        // keep the indicator mode of the whole button.
        for (std::size_t index = 0; index < kSlots && allStateless; ++index) {
            const WidgetParamInfoPerParam& slot = widget->Parameter->slot(index);
            if (!slot.isAssigned())
                continue;
            assigned = true;
            allStateless = isStatelessParameter(modelOf(config.Devices.get(), slot.DeviceId), slot.ParameterId);
        }
        if (assigned && allStateless)
            design->IndicatorMode = indicatorModeFromString(kPressIndicator);
    }
}

void QZCController::upgradeDeviceStep5(ProjectConfig& config) const
{
    // Collected once for all four rewrites. They change fields of the widgets but not the lists,
    // so the pointers stay good throughout.
    const std::vector<WidgetInfo*> widgets = collectWidgets(config.Controllers.get());
    if (!config.Devices || config.Devices->devices.empty() || widgets.empty())
        return;
    // The order matters. Device ids change in the device list and the slots together, so later
    // lookups still find their devices. The channel fields are swapped before the button values
    // are fitted, because that check looks values up by the parameter key.
    convertSdpDeviceIds(config.Devices.get(), widgets);
    swapTrailingChannelFields(widgets, config.Devices.get());
    fitButtonValues(widgets, config.Devices.get());
    clearComponentLabels(widgets, config.Devices.get());
}

void QZCController::repairDeviceOrder(ProjectConfig& config) const
{
    if (!config.Devices)
        return;
    DevicesInfo& devices = *config.Devices;
    for (std::uint32_t& entry : devices.DeviceOrder) {
        // An entry with any of bits 8 to 23 set is already wider than a bare unit id and is kept.
        if ((entry & 0x00FFFF00u) != 0)
            continue;
        const auto owner = std::find_if(devices.devices.begin(), devices.devices.end(), [&](const auto& device) {
            // Compares with bits 8 to 15 of the device id masked out. Entry 0x05 finds device
            // 0x0305 and becomes 0x0305. Bits 16 to 31 still have to match, and the first matching
            // device wins. An entry without a match stays.
            return device && (device->DevId & ~0xFF00u) == entry;
        });
        if (owner != devices.devices.end())
            entry = (*owner)->DevId;
    }
}

void QZCController::upgradeLegacyValueTexts(ProjectConfig& config) const
{
    for (WidgetInfo* widget : collectWidgets(config.Controllers.get())) {
        if (!widget->Parameter)
            continue;
        // One assigned slot on a QJW7-D is enough to have the widget's texts converted. Unassigned
        // slots are passed over.
        bool boundToMatrixProcessor = false;
        for (std::size_t index = 0; index < kSlots; ++index) {
            const WidgetParamInfoPerParam& slot = widget->Parameter->slot(index);
            if (!slot.isAssigned())
                continue;
            const DeviceInfo* device = config.Devices ? config.Devices->findDeviceInfo(slot.DeviceId) : nullptr;
            if (!device)
                break;
            if (device->ModelName == "QJW7-D") {
                boundToMatrixProcessor = true;
                break;
            }
        }
        if (!boundToMatrixProcessor)
            continue;
        // The design type decides which texts exist. For a bound widget they are all converted,
        // not just those of the slot that led to the match.
        if (auto* onOff = widget->design<OnOffButtonWidgetInfo>()) {
            std::for_each(onOff->OnValue.begin(), onOff->OnValue.end(), convertText);
            std::for_each(onOff->OffValue.begin(), onOff->OffValue.end(), convertText);
        } else if (auto* directSet = widget->design<DirectSetButtonWidgetInfo>()) {
            std::for_each(directSet->PressValue.begin(), directSet->PressValue.end(), convertText);
        } else if (auto* slider = widget->design<SliderWidgetInfo>()) {
            convertText(slider->LowerBoundValue);
            convertText(slider->UpperBoundValue);
        } else if (auto* dial = widget->design<DialWidgetInfo>()) {
            convertText(dial->BaseValue);
            convertText(dial->LowerBoundValue);
            convertText(dial->UpperBoundValue);
        } else if (auto* incDec = widget->design<IncDecButtonWidgetInfo>()) {
            convertText(incDec->IncDecStep);
            convertText(incDec->LowerBoundValue);
            convertText(incDec->UpperBoundValue);
        }
    }
}

// ---- Rewrites ---------------------------------------------------------------------

void QZCController::replaceDeviceIdInWidget(WidgetInfo& widget, std::uint32_t oldId, std::uint32_t newId)
{
    if (!widget.Parameter)
        return;
    // Every slot is checked, since several slots of a widget may point to the same device. An
    // oldId of 0 would also catch slots without a device; convertSdpDeviceIds never passes it.
    for (std::size_t index = 0; index < kSlots; ++index) {
        WidgetParamInfoPerParam& slot = widget.Parameter->slot(index);
        if (slot.DeviceId == oldId)
            slot.DeviceId = newId;
    }
}

// Only a bare unit id (bits 8..23 clear) is packed: a wider id would mix its
// bits with the model index. A packed id that another device has already is
// left alone, so two devices never share an id.
int QZCController::convertSdpDeviceIds(DevicesInfo* devices, const std::vector<WidgetInfo*>& widgets) const
{
    if (!devices || devices->devices.empty() || widgets.empty())
        return kNotDone;
    for (const auto& device : devices->devices) {
        // A null entry is given id 0, so that it leaves by the same test as a device without an
        // id.
        const std::uint32_t oldId = device ? device->DevId : 0;
        if (oldId == 0 || (oldId & 0x00FFFF00u) != 0)
            continue;
        // The packed id depends on ModelName, so the model codes must have been turned into names
        // in an earlier step.
        const std::uint32_t newId = TRLN_Communications::packModelUnitId(oldId, device->ModelName);
        if (newId == oldId || devices->findDeviceInfo(newId))
            continue;
        // The order list, the device and the widget slots must all move to the new id in the same
        // turn. A reference left on the old id would no longer find its device.
        std::replace(devices->DeviceOrder.begin(), devices->DeviceOrder.end(), oldId, newId);
        device->DevId = newId;
        for (WidgetInfo* widget : widgets)
            replaceDeviceIdInWidget(*widget, oldId, newId);
    }
    return 0;
}

int QZCController::swapTrailingChannelFields(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const
{
    if (!devices || widgets.empty())
        return kNotDone;
    for (WidgetInfo* widget : widgets) {
        for (std::size_t index = 0; widget->Parameter && index < kSlots; ++index) {
            WidgetParamInfoPerParam& slot = widget->Parameter->slot(index);
            if (!hasOldChannelOrder(modelOf(devices, slot.DeviceId)))
                continue;
            const std::vector<std::string> fields = splitFields(slot.ParameterId);
            // A key "5,-1,2" becomes "5,2,-1". After that the last field is "-1", so a second pass
            // leaves it alone, and so does "5,-1,-1".
            if (hasTrailingMinusOne(fields))
                slot.ParameterId = swapLastTwoFields(fields);
        }
    }
    return 0;
}

int QZCController::clearComponentLabels(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const
{
    if (!devices || widgets.empty())
        return kNotDone;
    for (WidgetInfo* widget : widgets) {
        for (std::size_t index = 0; widget->Parameter && index < kSlots; ++index) {
            WidgetParamInfoPerParam& slot = widget->Parameter->slot(index);
            const DeviceInfo* device = devices->findDeviceInfo(slot.DeviceId);
            // Labels stay on slots of a QJW7-D and on slots whose device is not in the list. The
            // device is looked up directly because an empty name from modelOf could not tell an
            // unknown device apart.
            if (device && device->ModelName != "QJW7-D")
                slot.ComponentLabel.clear();
        }
    }
    return 0;
}

int QZCController::fitButtonValues(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const
{
    if (!devices || widgets.empty())
        return kNotDone;
    // A text counts as known if it has an index among the physical values of that model and key.
    // Without a sub controller no text is known.
    const auto known = [&](const std::string& model, const std::string& key, const std::string& text) {
        return m_subController && m_subController->indexOfPhysicalValue(model, key, text) >= 0;
    };
    for (WidgetInfo* widget : widgets) {
        auto* onOff = widget->design<OnOffButtonWidgetInfo>();
        auto* directSet = widget->design<DirectSetButtonWidgetInfo>();
        // Type and design must agree, so that the branches below can use onOff or directSet
        // without another null test.
        const bool button = (widget->WidgetType == WIDGETTYPE_ONOFFBUTTON && onOff)
                            || (widget->WidgetType == WIDGETTYPE_DIRECTSETBUTTON && directSet);
        // Slot 1 is the second one, as slots count from 0. A button with nothing assigned there
        // keeps its values, including that of its first slot.
        if (!button || !widget->Parameter || !widget->Parameter->slot(1).isAssigned())
            continue;
        for (std::size_t index = 0; index < kSlots; ++index) {
            const WidgetParamInfoPerParam& slot = widget->Parameter->slot(index);
            const std::string model = modelOf(devices, slot.DeviceId);
            // Without a device there is no model to take limits from, so the value at this index
            // stays.
            if (!devices->findDeviceInfo(slot.DeviceId))
                continue;
            // Only unknown texts are replaced: the on value by the maximum, the off value by the
            // minimum. The two are judged separately, so one may stay while the other changes. A
            // direct set button has one value per slot and falls back to the maximum.
            if (widget->WidgetType == WIDGETTYPE_ONOFFBUTTON) {
                if (!known(model, slot.ParameterId, onOff->OnValue[index]))
                    onOff->OnValue[index] = getMaximumValue(model, slot.ParameterId);
                if (!known(model, slot.ParameterId, onOff->OffValue[index]))
                    onOff->OffValue[index] = getMinimumValue(model, slot.ParameterId);
            } else if (!known(model, slot.ParameterId, directSet->PressValue[index])) {
                directSet->PressValue[index] = getMaximumValue(model, slot.ParameterId);
            }
        }
    }
    return 0;
}

std::string QZCController::replaceFilterSlopeText(const std::string& text)
{
    // Replaces each occurrence within a longer text and leaves the rest of it alone. The match is
    // case sensitive.
    return boost::algorithm::replace_all_copy(text, "32dB/Oct", "36dB/Oct");
}

bool QZCController::convertLegacyValueText(std::string& converted, const std::string& text)
{
    // The output is filled in either case; the result only tells whether it differs from the
    // input. A text already converted gives false, so a repeated pass changes nothing.
    converted = replaceFilterSlopeText(text);
    return converted != text;
}

bool QZCController::hasTrailingMinusOne(const std::vector<std::string>& fields)
{
    const std::size_t count = fields.size();
    // The count is tested first, which keeps count - 2 from wrapping below zero on a short list.
    // "-1,4" qualifies; "4,-1" and "-1" do not.
    return count >= 2 && fields[count - 2] == "-1" && fields[count - 1] != "-1";
}

std::string QZCController::swapLastTwoFields(const std::vector<std::string>& fields)
{
    const std::size_t count = fields.size();
    // Fewer than two fields give an empty text, not the input. A caller that stores the result as
    // a key must check first, as swapTrailingChannelFields does through hasTrailingMinusOne.
    if (count < 2)
        return std::string();
    std::vector<std::string> swapped(fields.begin(), fields.end() - 2);
    swapped.push_back(fields[count - 1]);
    swapped.push_back(fields[count - 2]);
    return boost::algorithm::join(swapped, ",");
}

void QZCController::remapImageId(ImageInfoRef* reference, const std::vector<std::pair<int, int>>& idPairs)
{
    // An ImageId of -1 is never remapped, even if a pair starts with -1.
    if (!reference || reference->ImageId == -1)
        return;
    // Looks up once and takes the first match, so pairs do not chain: with 3 to 5 and 5 to 7,
    // image 3 becomes 5 and not 7. An id without a pair is kept.
    const auto pair = std::find_if(idPairs.begin(), idPairs.end(),
                                   [&](const auto& entry) { return entry.first == reference->ImageId; });
    if (pair != idPairs.end())
        reference->ImageId = pair->second;
}

// ---- The open-time repair ---------------------------------------------------------

std::vector<RepairedBindings::Slot> QZCController::repairWidgetParameters(PanelsInfo* panels,
                                                                          const DevicesInfo* devices) const
{
    // Gathers the slots that were taken out, in the order of the walk. An empty result means
    // either that nothing had to go or that an input was absent.
    std::vector<RepairedBindings::Slot> cleared;
    if (!panels || !devices || !m_subController)
        return cleared;
    // Walks by the ids in ControllerOrder and PageOrder, because each taken slot is recorded with
    // its panel and page id. An id that finds no panel or page is skipped, and a panel or page
    // that its order list lacks is not visited.
    for (const std::int32_t panelId : panels->ControllerOrder) {
        const PanelInfo* panel = panels->findPanelInfo(panelId);
        if (!panel || !panel->Pages)
            continue;
        for (const std::int32_t pageId : panel->Pages->PageOrder) {
            const PageInfo* page = panel->Pages->findPageInfo(pageId);
            if (!page || !page->Widgets)
                continue;
            const auto& widgets = page->Widgets->widgets;
            // Counts positions in the stored list, null entries included, so the recorded index
            // fits that list directly. It would stop fitting if widgets were inserted or removed
            // before it.
            for (std::size_t widgetIndex = 0; widgetIndex < widgets.size(); ++widgetIndex) {
                WidgetInfo* widget = widgets[widgetIndex].get();
                for (std::size_t index = 0; widget && widget->Parameter && index < kSlots; ++index) {
                    WidgetParamInfoPerParam& slot = widget->Parameter->slot(index);
                    if (slot.ParameterId.empty())
                        continue;
                    const DeviceInfo* device = devices->findDeviceInfo(slot.DeviceId);
                    // A slot stays only if its device is listed and the sub controller knows a
                    // behavior for that model and key. An unknown device and an unknown parameter
                    // are treated alike.
                    if (device && !m_subController->getBehavior(device->ModelName, slot.ParameterId).empty())
                        continue;
                    // Panel id, page id, widget index and slot index together name the place the
                    // binding came from.
                    cleared.push_back(RepairedBindings::takeSlot(slot, panelId, pageId, widgetIndex, index));
                }
            }
        }
    }
    return cleared;
}

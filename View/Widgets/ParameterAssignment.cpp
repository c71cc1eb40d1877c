/*
 * Writes a parameter assignment into one slot of a widget's property dictionary and then renews
 * the properties that depend on the parameter. apply() copies the assigned values first, because
 * the later steps read the device and parameter ids back from the target. From these it looks up
 * the command address, channel captions, range values and read-only state in the current value
 * table link. Values already present survive when the parameter stays the same and are replaced
 * when it changes.
 */
#include "View/Widgets/ParameterAssignment.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Text/TextBuilders.h"
#include "View/Widgets/WidgetKeys.h"

#include <utility>
#include <vector>

namespace {

using Caption = std::pair<std::string, std::string>;

const char* const snapshotGroupName = "Snapshot Group";

unsigned slot(int index)
{
    // Expects an index of 0 or more; apply() turns negative ones away before any slot is used.
    return static_cast<unsigned>(index);
}

bool isEmpty(const DictionaryType& dictionary)
{
    return !dictionary.forEachValue([](DictionaryType::Key, const boost::any&) { return true; });
}

// A parameter whose channels are one snapshot group shows its component
// label as that group's label.
void applySnapshotGroupLabel(std::vector<Caption>& captions, const DictionaryType& target, int index)
{
    // Several captions, or a single one with another name, stay as the value table gives them. An
    // empty component label also leaves the caption alone.
    if (captions.size() != 1 || captions.front().first != snapshotGroupName)
        return;
    const std::string label = anyCastStringOrEmpty(target.get(WIDGET_CONTROL_COMPONENTLABEL, slot(index)));
    if (!label.empty())
        captions.front().second = label;
}

// The value source of a value property key; false for other keys.
bool valueSourceOf(DictionaryType::Key key, const std::string& model, const std::string& parameterId,
                   std::string& text)
{
    // Both bounds are exclusive: they only mark the range and are not value properties themselves.
    if (key <= CONTROLRANGE_BEGIN || key >= CONTROLRANGE_END)
        return false;
    const ValueTableLink& link = ValueTableLink::current();
    // The first matching attribute decides, so a key carrying several takes the minimum before the
    // maximum and either before a ratio. Without a match `text` is left untouched.
    if (Common::propertyHasAttribute(key, PropertyAttribute::RangeMinimum))
        text = link.minimumValue(model, parameterId);
    else if (Common::propertyHasAttribute(key, PropertyAttribute::RangeMaximum))
        text = link.maximumValue(model, parameterId);
    else if (Common::propertyHasAttribute(key, PropertyAttribute::RangeRatio98))
        text = link.physicalValueAtRatio(model, parameterId, 0.98f);
    else if (Common::propertyHasAttribute(key, PropertyAttribute::RangeRatio45))
        text = link.physicalValueAtRatio(model, parameterId, 0.45f);
    else
        return false;
    return true;
}

} // namespace

bool ParameterAssignment::keepsGivenAddress(const std::string& model)
{
    // For these models the address copied from the assignment stands; for others apply()
    // overwrites it with the one looked up for the parameter.
    return model == "QJW7-D" || model == "ZGN7";
}

void ParameterAssignment::apply(DictionaryType& target, int index, const DictionaryType& assignment)
{
    if (index < 0 || isEmpty(assignment))
        return;
    // A preview sample is exclusive: nothing else in the assignment is copied and no dependent
    // property is renewed.
    if (assignment.contains(WidgetKey::PreviewSample)) {
        target.set(WidgetKey::PreviewSample, slot(index), assignment.get(WidgetKey::PreviewSample));
        return;
    }
    // Read before the copy below overwrites the slot, as the comparison with the new id needs the
    // former one.
    const std::string oldId = anyCastStringOrEmpty(target.get(WIDGET_CONTROL_PARAMETERID, slot(index)));
    assignment.forEachFirstValue([&target, index](DictionaryType::Key key, const boost::any& value) {
        // Only properties the widget already has are taken over, so an assignment cannot add
        // foreign keys to it.
        if (target.contains(key))
            target.set(key, slot(index), value);
    });
    const std::uint32_t deviceId = deviceIdFromPropertyValue(target.get(WIDGET_CONTROL_DEVICEID, slot(index)));
    // Without a device there is no model to look anything up for; the values copied above remain.
    if (deviceId == 0)
        return;
    const std::string newId = anyCastStringOrEmpty(target.get(WIDGET_CONTROL_PARAMETERID, slot(index)));
    const std::string model = Common::deviceModelName(deviceId);
    if (!keepsGivenAddress(model)) {
        // An empty parameter id stores an empty address, which clears that of the former
        // parameter. Captions and values are then left as they are by the return below.
        const std::string address =
            newId.empty() ? std::string() : ValueTableLink::current().commandAddress(model, newId);
        target.set(WIDGET_CONTROL_PARAMETERADDRESS, slot(index), address);
    }
    if (newId.empty())
        return;
    storeChannelCaptions(target, index, model, newId);
    // Assigning the same parameter again fills only values that are empty, so a range entered by
    // hand is kept; a different parameter replaces them all.
    const bool changed = newId != oldId;
    refreshValueProperties(changed, model, newId, target, index);
    refreshIndicatorEntries(changed, model, newId, target, index);
    // Comes after the copy because it checks the parameters of every slot, including the one just
    // assigned.
    applyStatelessIndicatorMode(target, index);
}

void ParameterAssignment::storeChannelCaptions(DictionaryType& target, int index, const std::string& model,
                                               const std::string& parameterId)
{
    std::vector<Caption> captions = ValueTableLink::current().channelCaptions(model, parameterId);
    applySnapshotGroupLabel(captions, target, index);
    const DictionaryType::Key keys[] = {WidgetKey::ChannelCaption1, WidgetKey::ChannelCaption2,
                                        WidgetKey::ChannelCaption3};
    // All three keys are written each time. With one caption the second and third become empty
    // pairs, so no caption of the former parameter remains.
    for (std::size_t n = 0; n < 3; ++n)
        target.set(keys[n], slot(index), n < captions.size() ? captions[n] : Caption());
}

void ParameterAssignment::refreshValueProperties(bool changed, const std::string& model,
                                                 const std::string& parameterId, DictionaryType& target, int index)
{
    // The new texts are gathered first and stored after the walk, so the dictionary is not changed
    // while it is being iterated.
    std::vector<std::pair<DictionaryType::Key, std::string>> updates;
    target.forEachFirstValue([&](DictionaryType::Key key, const boost::any&) {
        std::string text;
        if (!valueSourceOf(key, model, parameterId, text))
            return;
        if (changed || anyCastStringOrEmpty(target.get(key, slot(index))).empty())
            updates.emplace_back(key, text);
    });
    for (const auto& [key, text] : updates)
        target.set(key, slot(index), text);
    if (ValueTableLink::current().isReadOnly(model, parameterId)) {
        target.set(WIDGET_GENERAL_PARAMREADONLY, slot(index), true);
        target.set(WIDGET_GENERAL_READONLY, slot(index), true);
    } else {
        // Only the parameter's own flag is cleared here; the general read-only flag keeps its
        // value.
        target.set(WIDGET_GENERAL_PARAMREADONLY, slot(index), false);
    }
}

void ParameterAssignment::refreshIndicatorEntries(bool changed, const std::string& model,
                                                  const std::string& parameterId, DictionaryType& target, int index)
{
    const boost::any& stored = target.get(WidgetKey::IndicatorEntries);
    // The type check keeps the cast below from throwing when the property holds something other
    // than a list.
    if (!target.contains(WidgetKey::IndicatorEntries) || stored.type() != typeid(DictionaryTypeList))
        return;
    // The cast copies the list, so the refreshed entries take effect only through the set at the
    // end. Each entry goes through the same refresh as the widget itself, read-only flags
    // included.
    DictionaryTypeList entries = boost::any_cast<DictionaryTypeList>(stored);
    for (DictionaryType& entry : entries)
        refreshValueProperties(changed, model, parameterId, entry, index);
    target.set(WidgetKey::IndicatorEntries, slot(index), entries);
}

// An indicator whose parameters are all stateless lights while pressed.
void ParameterAssignment::applyStatelessIndicatorMode(DictionaryType& target, int index)
{
    // Keeps the mode from being added to a widget that has no such property.
    if (!target.contains(WIDGET_CONTROL_INDICATORMODE))
        return;
    const ValueTableLink& link = ValueTableLink::current();
    const std::size_t count = target.valueCount(WIDGET_CONTROL_PARAMETERID);
    for (std::size_t j = 0; j < count; ++j) {
        const std::uint32_t deviceId = deviceIdFromPropertyValue(target.get(WIDGET_CONTROL_DEVICEID, slot(int(j))));
        const std::string parameterId = anyCastStringOrEmpty(target.get(WIDGET_CONTROL_PARAMETERID, slot(int(j))));
        // One parameter that is not stateless is enough to leave the mode unchanged: with three
        // slots of which the second is not, the loop ends there and nothing is written.
        if (!link.isStatelessParameter(Common::deviceModelName(deviceId), parameterId))
            return;
    }
    target.set(WIDGET_CONTROL_INDICATORMODE, slot(index), std::string("ID_RESSTR_LISTS_INDICATORMODE_PRESS"));
}

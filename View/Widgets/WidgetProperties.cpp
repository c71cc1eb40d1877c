/*
 * Reads and edits a widget's property dictionary, in which a key holds a list of values and the
 * per-parameter keys use the parameter's index in that list. The text readers build on each other:
 * the device id gives the model name, and model name and parameter id together give the captions
 * and the display name. Removing one of several parameters must keep those lists in step, so it
 * closes the gap in all of them at once.
 */
#include "View/Widgets/WidgetProperties.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Text/TextBuilders.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/ParameterAssignment.h"
#include "View/Widgets/WidgetKeys.h"

namespace {

const char* const snapshotGroupName = "Snapshot Group";

bool isChannelCaptionKey(DictionaryType::Key key)
{
    return key == WidgetKey::ChannelCaption1 || key == WidgetKey::ChannelCaption2 ||
           key == WidgetKey::ChannelCaption3;
}

} // namespace

void WidgetProperties::shareTableOf(const DictionaryType& other)
{
    // A dictionary shares a table with itself exactly when it has one.
    if (other.sharesTableWith(other) && !m_dictionary.sharesTableWith(other))
        m_dictionary.shareTableOf(other);
}

bool WidgetProperties::getValue(Key key, int index, boost::any& value) const
{
    // An absent key leaves the output untouched and gives false; a negative index on a present key
    // gives true with an empty value.
    if (!m_dictionary.contains(key))
        return false;
    value = index < 0 ? boost::any() : m_dictionary.get(key, static_cast<unsigned>(index));
    return true;
}

int WidgetProperties::valueCount(Key key) const
{
    return static_cast<int>(m_dictionary.valueCount(key));
}

boost::any WidgetProperties::value(Key key, int index) const
{
    // The default for an absent key is typed: a channel caption gives an empty Caption, any other
    // key the int 0.
    if (!m_dictionary.contains(key))
        return isChannelCaptionKey(key) ? boost::any(Caption()) : boost::any(0);
    return index < 0 ? boost::any() : m_dictionary.get(key, static_cast<unsigned>(index));
}

void WidgetProperties::setValue(Key key, int index, const boost::any& value)
{
    // Negative indices are dropped before the cast, which would turn -1 into a huge index.
    if (index >= 0)
        m_dictionary.set(key, static_cast<unsigned>(index), value);
}

std::uint32_t WidgetProperties::deviceId(int index) const
{
    return index < 0 ? 0 : deviceIdFromPropertyValue(m_dictionary.get(WIDGET_CONTROL_DEVICEID, unsigned(index)));
}

std::string WidgetProperties::parameterId(int index) const
{
    return index < 0 ? std::string()
                     : anyCastStringOrEmpty(m_dictionary.get(WIDGET_CONTROL_PARAMETERID, unsigned(index)));
}

std::string WidgetProperties::deviceModelName(int index) const
{
    const std::uint32_t id = deviceId(index);
    // Id 0 stands for no device, so no name is looked up for it.
    return id == 0 ? std::string() : Common::deviceModelName(id);
}

std::vector<WidgetProperties::Caption> WidgetProperties::parameterCategories(int index) const
{
    return ValueTableLink::current().channelCaptions(deviceModelName(index), parameterId(index));
}

std::string WidgetProperties::parameterDisplayName(int index) const
{
    const std::string model = deviceModelName(index);
    const std::string id = parameterId(index);
    if (model.empty() || id.empty())
        return {};
    const std::string name = ValueTableLink::current().parameterName(model, id);
    // Only this exact name gives way to the component label; without a label it stays.
    if (name != snapshotGroupName)
        return name;
    const std::string label = anyCastStringOrEmpty(m_dictionary.get(WIDGET_CONTROL_COMPONENTLABEL, unsigned(index)));
    if (label.empty())
        return snapshotGroupName;
    std::vector<std::string> parts = Common::split(name, ':');
    parts.front() = label;
    return Common::join(parts, ':');
}

int WidgetProperties::removeParameter(int index)
{
    const int count = parameterCount();
    if (count == 0)
        return IWidgetControl::noValue;
    // The last parameter is emptied in place whatever the index, because eraseParameterIndex
    // leaves single values alone and would not remove them.
    if (count == 1)
        clearOnlyParameter();
    else
        eraseParameterIndex(index);
    return 0;
}

// Every key with more than one value and more than `index` values loses
// that value; single-valued keys are ordinary properties and stay.
void WidgetProperties::eraseParameterIndex(int index)
{
    if (index < 0)
        return;
    const std::size_t erased = static_cast<std::size_t>(index);
    // Built beside m_dictionary, so that nothing changes under forEachFirstValue while it walks
    // the keys, and moved in at the end.
    DictionaryType result = DictionaryType::withTableOf(m_dictionary);
    m_dictionary.forEachFirstValue([&](Key key, const boost::any&) {
        const std::size_t count = m_dictionary.valueCount(key);
        const bool erases = count > 1 && count > erased;
        unsigned target = 0;
        // The target index moves on only for kept values. Erasing index 1 turns a, b, c into a, c,
        // while a key with one value, or too few to reach the index, is copied whole.
        for (std::size_t n = 0; n < count; ++n) {
            if (erases && n == erased)
                continue;
            result.set(key, target++, m_dictionary.get(key, static_cast<unsigned>(n)));
        }
    });
    m_dictionary = std::move(result);
}

// The widget keeps one empty parameter slot.
void WidgetProperties::clearOnlyParameter()
{
    std::vector<Key> cleared = {WIDGET_CONTROL_MODEL,        WIDGET_CONTROL_DEVICEIDENTIFIER,
                                WIDGET_CONTROL_PARAMETERADDRESS, WidgetKey::ChannelCaption1,
                                WidgetKey::ChannelCaption2,  WIDGET_CONTROL_COMPONENTLABEL,
                                WIDGET_CONTROL_DEVICEID,     WIDGET_CONTROL_PARAMETERID};
    const std::string type = anyCastStringOrEmpty(m_dictionary.get(WIDGET_GENERAL_TYPE));
    if (type == "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON") {
        cleared.push_back(WIDGET_CONTROL_ONVALUE);
        cleared.push_back(WIDGET_CONTROL_OFFVALUE);
    } else if (type == "ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON") {
        cleared.push_back(WIDGET_CONTROL_PRESSVALUE);
    }
    for (const Key key : cleared) {
        // Slot 0 is emptied, not removed, and a key that was absent is not created.
        if (m_dictionary.contains(key))
            m_dictionary.set(key, 0, boost::any());
    }
}

void WidgetProperties::assignParameter(int index, const DictionaryType& assignment)
{
    ParameterAssignment::apply(m_dictionary, index, assignment);
}

bool WidgetProperties::isUnassigned() const
{
    if (m_dictionary.contains(WidgetKey::PreviewSample))
        return false;
    const std::size_t count = m_dictionary.valueCount(WIDGET_CONTROL_PARAMETERADDRESS);
    // One address with text is enough: an empty one followed by a filled one counts as assigned,
    // while no addresses at all count as unassigned.
    for (std::size_t n = 0; n < count; ++n) {
        if (!anyCastStringOrEmpty(m_dictionary.get(WIDGET_CONTROL_PARAMETERADDRESS, unsigned(n))).empty())
            return false;
    }
    return true;
}

#include "Model/DictionaryType.h"

namespace {

template <typename T>
T anyCastOr(const boost::any& value, T fallback)
{
    if (const T* held = boost::any_cast<T>(&value))
        return *held;
    return fallback;
}

} // namespace

bool DictionaryType::contains(const Key& key) const
{
    return m_values.find(key) != m_values.end();
}

const boost::any& DictionaryType::get(const Key& key, unsigned index) const
{
    static const boost::any empty;
    const auto it = m_values.find(key);
    if (it == m_values.end() || index >= it->second.size())
        return empty;
    return it->second[index];
}

void DictionaryType::set(const Key& key, unsigned index, const boost::any& value)
{
    ValueList& slots = m_values[key];
    if (index >= slots.size())
        slots.resize(static_cast<std::size_t>(index) + 1);
    slots[index] = value;
}

std::size_t DictionaryType::valueCount(const Key& key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second.size();
}

void DictionaryType::forEachFirstValue(const std::function<void(Key, const boost::any&)>& visitor) const
{
    forEachValue([&visitor](Key key, const boost::any& value) {
        visitor(key, value);
        return false;
    });
}

bool DictionaryType::forEachValue(const std::function<bool(Key, const boost::any&)>& callback) const
{
    if (!callback)
        return false;
    for (const auto& [key, slots] : m_values) {
        if (!slots.empty() && callback(key, slots.front()))
            return true;
    }
    return false;
}

int anyCastIntOrZero(const boost::any& value)
{
    return anyCastOr<int>(value, 0);
}

bool anyCastBoolOrFalse(const boost::any& value)
{
    return anyCastOr<bool>(value, false);
}

std::string anyCastStringOrEmpty(const boost::any& value)
{
    return anyCastOr<std::string>(value, {});
}

std::pair<std::string, int> anyCastStringIntPairOrEmpty(const boost::any& value)
{
    return anyCastOr<std::pair<std::string, int>>(value, {std::string(), 0});
}

DictionaryType anyCastDictionaryOrEmpty(const boost::any& value)
{
    return anyCastOr<DictionaryType>(value, DictionaryType());
}

DictionaryTypeList anyCastDictionaryListOrEmpty(const boost::any& value)
{
    return anyCastOr<DictionaryTypeList>(value, DictionaryTypeList());
}

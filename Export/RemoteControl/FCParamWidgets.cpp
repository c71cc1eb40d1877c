/*
 * Collects items in the order they are added and turns an item's number into a path of zero-based
 * positions. Since paths are positions, they hold only while the list stays as it is: adding the
 * first category changes the leading "0/" of plain members to "1/".
 */
#include "Export/RemoteControl/FCParamWidgets.h"

#include <algorithm>

namespace QZTExport {

namespace {

// The position of the first member with the index, or -1.
long positionOf(const std::vector<FCIndexMember>& members, std::int32_t index)
{
    const auto found = std::find_if(members.begin(), members.end(),
                                    [index](const FCIndexMember& member) { return member.index == index; });
    return found == members.end() ? -1 : static_cast<long>(found - members.begin());
}

} // namespace

void FCParamWidgets::addCategoryMember(const std::string& categoryName, const std::string& memberName,
                                       std::int32_t index)
{
    auto category = std::find_if(categories.begin(), categories.end(),
                                 [&](const FCParamCategory& held) { return held.name == categoryName; });
    if (category == categories.end()) {
        categories.emplace_back(categoryName);
        // Appending may move the vector's storage and invalidate the old iterator, so it is taken
        // afresh from the new end.
        category = categories.end() - 1;
    }
    category->addMember(index, memberName);
}

void FCParamWidgets::addMember(const std::string& memberName, std::int32_t index)
{
    members.emplace_back(index, memberName);
}

void FCParamWidgets::addMeterMember(const std::string& memberName, std::int32_t index, std::int32_t channel)
{
    meterMembers.emplace_back(index, memberName, channel);
}

std::string FCParamWidgets::memberPath(std::int32_t index) const
{
    if (index == -1)
        return std::string();
    const long plain = positionOf(members, index);
    // Plain members are searched first and win over a categorised item with the same number. The
    // third plain member gives "1/2" beside categories and "0/2" without them.
    if (plain >= 0)
        return (categories.empty() ? "0/" : "1/") + std::to_string(plain);
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const long position = positionOf(categories[c].members, index);
        // The fourth member of the second category gives "0/1/3".
        if (position >= 0)
            return "0/" + std::to_string(c) + "/" + std::to_string(position);
    }
    return std::string();
}

} // namespace QZTExport

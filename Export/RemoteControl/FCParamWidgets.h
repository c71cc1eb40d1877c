#pragma once

#include "Export/RemoteControl/FCIndexMember.h"
#include "Export/RemoteControl/FCMeterMember.h"
#include "Export/RemoteControl/FCParamCategory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QZTExport {

// One selection list of the free-configuration widgets: categories of
// items, items outside any category, and level meters.
class FCParamWidgets
{
public:
    virtual ~FCParamWidgets() = default;

    // Appends the member to the first category of that name, or to a new
    // category appended for it.
    void addCategoryMember(const std::string& categoryName, const std::string& memberName, std::int32_t index);
    void addMember(const std::string& memberName, std::int32_t index);
    void addMeterMember(const std::string& memberName, std::int32_t index, std::int32_t channel);

    // Where the item with the number stands: "0/p" or, once the list has
    // categories, "1/p" for a plain member at position p; otherwise
    // "0/c/p" for the first category c holding it at position p; "" for -1
    // or an item the list lacks.
    std::string memberPath(std::int32_t index) const;

    std::vector<FCParamCategory> categories;
    std::vector<FCIndexMember> members;
    std::vector<FCMeterMember> meterMembers;
};

} // namespace QZTExport

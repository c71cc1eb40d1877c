/*
 * Collects the three name lists from the reply and looks display names up in them. Both lookups go
 * through one linear search that falls back to the id, so callers get something to show for an
 * unlisted id.
 */
#include "Controller/Communications/KXC/Records/KxcNameText.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

namespace {

// A name without an id names nothing.
std::string lookUp(const std::vector<KxcNameTextList>& names, const std::string& id)
{
    // The first match wins when an id is listed twice. The test for an empty id keeps an empty
    // request from matching a nameless entry.
    for (const KxcNameTextList& name : names) {
        if (!name.id.empty() && name.id == id)
            return name.text;
    }
    return id;
}

} // namespace

void KxcNameText::readMember(const Entry& member)
{
    if (member.first == "zone_list")
        KxcValue::appendRecords(member.second, zoneList);
    else if (member.first == "input_list")
        KxcValue::appendRecords(member.second, inputList);
    else if (member.first == "sound_program_list")
        KxcValue::appendRecords(member.second, soundProgramList);
}

std::string KxcNameText::inputText(const std::string& inputId) const
{
    return lookUp(inputList, inputId);
}

std::string KxcNameText::soundProgramText(const std::string& programId) const
{
    return lookUp(soundProgramList, programId);
}

} // namespace TRLN_Communications

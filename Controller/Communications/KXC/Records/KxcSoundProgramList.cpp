/*
 * Gathers the sound program ids in reply order, repeats included; elements that are not strings
 * are skipped.
 */
#include "Controller/Communications/KXC/Records/KxcSoundProgramList.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcSoundProgramList::readMember(const Entry& member)
{
    if (member.first == "sound_program_list")
        KxcValue::appendTexts(member.second, programs);
}

} // namespace TRLN_Communications

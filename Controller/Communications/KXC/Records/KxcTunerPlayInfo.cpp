/*
 * Reads the tuner's state and turns it into display texts. The band name selects which optional
 * object the texts draw on, and each one is tested before use because the reply may name a band
 * without carrying its object. A running scan takes precedence in the main and status texts.
 */
#include "Controller/Communications/KXC/Records/KxcTunerPlayInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <tuple>

namespace TRLN_Communications {

namespace {

// Skips empty parts so that no separator is left without text: "News", "" and "Radio" give "News -
// Radio".
void appendPart(std::string& text, const std::string& part)
{
    if (!part.empty())
        text += " - " + part;
}

} // namespace

void KxcTunerPlayInfo::readMember(const Entry& member)
{
    if (member.first == "band")
        KxcValue::readText(member.second, band);
    else if (member.first == "auto_scan")
        autoScan = KxcValue::flag(member.second);
    else if (member.first == "am")
        KxcValue::replaceRecord(member.second, am);
    else if (member.first == "fm")
        KxcValue::replaceRecord(member.second, fm);
    else if (member.first == "rds")
        KxcValue::replaceRecord(member.second, rds);
    else if (member.first == "dab")
        KxcValue::replaceRecord(member.second, dab);
}

bool KxcTunerPlayInfo::operator==(const KxcTunerPlayInfo& other) const
{
    // An absent object equals only another absent one, so a band that appears or vanishes counts
    // as a change.
    return std::tie(band, autoScan, am, fm, rds, dab)
           == std::tie(other.band, other.autoScan, other.am, other.fm, other.rds, other.dab);
}

std::string KxcTunerPlayInfo::mainText() const
{
    if (autoScan)
        return "Searching...";
    // Without its object the band name still shows, with nothing after it.
    if (band == "fm")
        return "FM " + (fm ? fm->frequencyText() : std::string());
    if (band == "am")
        return "AM " + (am ? am->frequencyText() : std::string());
    if (band == "dab")
        return "DAB " + (dab ? dab->serviceLabel : std::string());
    return std::string();
}

std::string KxcTunerPlayInfo::subText() const
{
    std::string text;
    // RDS texts are used only while FM is the selected band, even if the object is present.
    if (band == "fm" && rds) {
        text = rds->programType;
        appendPart(text, rds->programService);
        appendPart(text, rds->radioTextA);
        appendPart(text, rds->radioTextB);
    } else if (band == "dab" && dab) {
        text = dab->programType;
        appendPart(text, dab->dls);
    }
    return text;
}

std::string KxcTunerPlayInfo::statusText() const
{
    if (autoScan)
        return "SEARCHING";
    // DAB has no tuned flag here, so that band gives an empty status unless a scan runs.
    if ((band == "fm" && fm && fm->tuned) || (band == "am" && am && am->tuned))
        return "TUNED";
    return std::string();
}

std::size_t KxcTunerPlayInfo::bandCount() const
{
    // Each present object adds 1; rds is left out because it accompanies FM and is no band.
    return std::size_t(am.has_value()) + std::size_t(fm.has_value()) + std::size_t(dab.has_value());
}

} // namespace TRLN_Communications

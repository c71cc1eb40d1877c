/*
 * Maps the project-wide settings to and from XML through one schema object that is built on first
 * use. Seven of its entries bind straight to a member; the network lists instead use readNetwork
 * and writeNetwork, which turn a flat run of numbered elements into two vectors and back. Reader
 * and writer share one naming rule, held by isNetworkEntry and entryName, so a change to one needs
 * a matching change to the other.
 */
#include "Model/ProjectGlobal.h"

#include "Model/Enumerations.h"

#include <cctype>

namespace {

// Network entries are named "IPAddress", "IPAddress2", "IPAddress3", ... (and
// the same for "MACAddress"); the suffix only numbers the element, values
// keep document order. Any suffix the writer produces is accepted; "1", a
// leading zero or other text is not a network entry.
bool isNetworkEntry(const std::string& name, const std::string& stem)
{
    if (name.compare(0, stem.size(), stem) != 0)
        return false;
    // substr cannot throw here, because a name shorter than the stem has already failed the
    // comparison.
    const std::string suffix = name.substr(stem.size());
    if (suffix.empty())
        return true;
    // Numbering starts at 2, so "IPAddress2" and "IPAddress10" pass, while "IPAddress0",
    // "IPAddress02" and "IPAddress1" do not.
    if (suffix[0] == '0' || suffix == "1")
        return false;
    for (char c : suffix) {
        // isdigit needs a value in the unsigned char range; a plain char may be negative for
        // non-ASCII text.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string entryName(const char* stem, std::size_t index)
{
    // Index 0 gives the bare stem and index 1 gives "IPAddress2"; no entry is numbered 1.
    return index == 0 ? std::string(stem) : stem + std::to_string(index + 1);
}

std::string entryAt(const std::vector<std::string>& list, std::size_t index)
{
    return index < list.size() ? list[index] : std::string();
}

void readNetwork(ProjectGlobal& global, const BaseXML::Tree& network)
{
    for (const auto& entry : network) {
        if (isNetworkEntry(entry.first, "IPAddress"))
            global.IPAddress.push_back(entry.second.data());
        else if (isNetworkEntry(entry.first, "MACAddress"))
            global.MACAddress.push_back(entry.second.data());
    }
}

// The Network element is written even when both lists are empty.
void writeNetwork(const ProjectGlobal& global, BaseXML::Tree& element)
{
    BaseXML::Tree& network = addElement(element, "Network");
    for (std::size_t i = 0; i < global.IPAddress.size(); ++i)
        addElement(network, entryName("IPAddress", i), global.IPAddress[i]);
    for (std::size_t i = 0; i < global.MACAddress.size(); ++i)
        addElement(network, entryName("MACAddress", i), global.MACAddress[i]);
}

} // namespace

std::string ProjectGlobal::getIPAddress(std::size_t index) const
{
    return entryAt(IPAddress, index);
}

std::string ProjectGlobal::getMACAddress(std::size_t index) const
{
    return entryAt(MACAddress, index);
}

std::string ProjectGlobal::getMonitoringServiceDestinationText() const
{
    return qzCentreDestinationTypeToString(QZMonitoringServiceDestination);
}

const XmlSchema<ProjectGlobal>& ProjectGlobal::schema()
{
    using S = XmlSchema<ProjectGlobal>;
    using G = ProjectGlobal;
    static const S schema = S()
                                .text("AdminCode", S::Element, &G::AdminCode)
                                .text("PowerUserCode", S::Element, &G::PowerUserCode)
                                .object("ScreenLock", &G::ScreenLock)
                                .object("MasterStyle", &G::MasterStyle)
                                .add("Network", S::Element, readNetwork, writeNetwork)
                                .enumeration("QZMonitoringServiceDestination", S::Element,
                                             &G::QZMonitoringServiceDestination, qzCentreDestinationTypeFromString,
                                             qzCentreDestinationTypeToString)
                                .text("QZMonitoringServiceIPAddress", S::Element, &G::QZMonitoringServiceIPAddress)
                                .integer("QZMonitoringServicePortNo", S::Element, &G::QZMonitoringServicePortNo);
    return schema;
}

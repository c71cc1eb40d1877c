#pragma once

#include <string>

namespace Device {

// The one error report of the device specification library: a bad file, a
// bad table or a bad parameter key. The composed report (application,
// version, process id, description) goes to the system log and to standard
// output, in UTF-8. Safe to call from any thread.
class ErrorReport
{
public:
    // The application name and version shown in every report. Until the
    // shell sets them, the name is the program's name and the version empty.
    static void setApplication(const std::string& name, const std::string& version);

    // Whether reports also go to the system log (on by default).
    static void setSystemLogEnabled(bool enabled);

    // The full report text for a description:
    // "Application : <name>\nVersion : <version>\nProcess ID : <pid>\nDescription : \n<description>".
    static std::string compose(const std::string& description);

    // Writes one report. Bytes of the description that are not valid UTF-8
    // are replaced by U+FFFD so that every output stays valid UTF-8.
    static void write(const std::string& description);

    // The text with every byte that is not part of a valid UTF-8 sequence
    // replaced by U+FFFD.
    static std::string validUtf8(const std::string& text);
};

// Writes one error report (ErrorReport::write).
void reportError(const std::string& text);

} // namespace Device

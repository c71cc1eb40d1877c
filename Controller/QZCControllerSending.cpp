// Value sending and device commands of QZCController: what an operator's
// action on a widget sends to its device. GUI thread.

#include "Controller/QZCController.h"

#include "Controller/DecimalText.h"
#include "Controller/IDeviceRequestSender.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/Manager/DeviceManager.h"

#include <boost/regex.hpp>

#include <array>

namespace {

// Request kinds of the commands.
enum RequestKind : int {
    SetValue = 0,
    PresetRecall = 4,
    SceneRecall = 5,
    SceneRecallWithText = 6,
    SceneStore = 10,
    DirectPlay = 12,
    // First of four consecutive kinds; sendCallControl adds its action 0 to 3, which gives 61 to
    // 64.
    CallControlFirst = 61,
    // Fills the places in sendTransport's table that have no command, and stands in for operations
    // outside it.
    NoCommand = -1,
};

const char* const kListInfoAddress = "@SCPQRVSDGetListInfo:";
const char* const kTransportAddress = "@SCPQRVSDTransport:";

} // namespace

// The single exit for the requests built below. A sender that has been set takes precedence over
// the device manager, and with neither present the request is dropped silently. The connection is
// not checked here, so callers do that first.
void QZCController::sendDeviceRequest(std::uint32_t deviceId, int requestKind, const std::string& address,
                                      const std::string& value)
{
    if (m_requestSender) {
        m_requestSender->sendRequest(deviceId, requestKind, address, value);
        return;
    }
    if (TRLN_Communications::DeviceManager* manager = deviceManager())
        manager->sendMessage(deviceId, requestKind, address, value);
}

// Passing null puts the device manager back in charge of sending.
void QZCController::setRequestSender(std::shared_ptr<IDeviceRequestSender> sender)
{
    m_requestSender = std::move(sender);
}

// Sends a plain number to a parameter. Any form other than "Parameter" is ignored, which recall
// and setParameterValueByStep rely on when they pass their form through unchecked.
void QZCController::setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                                      const std::string& address)
{
    if (commForm != "Parameter")
        return;
    if (isDeviceConnected(deviceId)) {
        sendDeviceRequest(deviceId, SetValue, address, std::to_string(value));
        return;
    }
    // Without the device the page stays usable: the value comes back to the
    // parameter's own observers as if the device had reported it.
    constexpr int setNotification = 3;
    notifyParameterObservers(setNotification, value, std::string(), deviceId, address);
}

// Translates a list position into the value the model defines for it, then sends it through
// setParameterValue. Nothing happens if the position is negative or no value is found.
void QZCController::setParameterValueByStep(int listIndex, const std::string& commForm, std::uint32_t deviceId,
                                            const std::string& address, const std::string& paramKey,
                                            const std::string& model)
{
    if (listIndex < 0 || !m_subController)
        return;
    // Negative positions were turned away above, so the cast to unsigned cannot wrap to a huge
    // index.
    const std::optional<std::int32_t> value =
        m_subController->getContactValueAt(model, paramKey, static_cast<std::uint32_t>(listIndex));
    if (value)
        setParameterValue(*value, commForm, deviceId, address);
}

// Picks the request by the form's exact name. With value "12", "Recall" sends kind 4 with "12" as
// the address and an empty value, while "Recallt_ex" sends kind 6 with the real address and "12"
// as the value.
void QZCController::recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                           const std::string& address)
{
    struct RecallForm
    {
        const char* commForm;
        int kind;
        bool valueAsAddress; // "Recall": the preset number takes the address's place
        bool sendsValue;
    };
    static const std::array<RecallForm, 4> forms{{
        {"Recall", PresetRecall, true, false},
        {"Recall_ex", SceneRecall, false, false},
        {"Recallt_ex", SceneRecallWithText, false, true},
        {"Store_ex", SceneStore, false, false},
    }};
    for (const RecallForm& form : forms) {
        if (commForm != form.commForm)
            continue;
        // Without a connection a recall is dropped; it has no local echo like the one
        // setParameterValue gives.
        if (isDeviceConnected(deviceId))
            sendDeviceRequest(deviceId, form.kind, form.valueAsAddress ? value : address,
                              form.sendsValue ? value : std::string());
        // A recognised form ends here even if nothing was sent, so it never falls through to the
        // number handling below.
        return;
    }
    // Other forms are tried as a plain number. Text that yields no number is dropped, and
    // setParameterValue still rejects forms other than "Parameter".
    if (const std::optional<std::int32_t> number = leadingDecimal(value))
        setParameterValue(*number, commForm, deviceId, address);
}

void QZCController::directPlay(const std::string& value, const std::string& commForm, const std::string& behavior,
                               std::uint32_t deviceId, const std::string& address)
{
    if (commForm == "Event" && behavior == "Direct Play" && isDeviceConnected(deviceId))
        sendDeviceRequest(deviceId, DirectPlay, address, value);
}

// Actions outside 0 to 3 are refused, because adding them to the first kind would produce the
// number of some other request.
void QZCController::sendCallControl(const std::string& value, int action, std::uint32_t deviceId,
                                    const std::string& address)
{
    if (action < 0 || action > 3 || !isDeviceConnected(deviceId))
        return;
    sendDeviceRequest(deviceId, CallControlFirst + action, address, value);
}

// Sends a list request and tells whether the device's protocol family acts on that kind. False can
// therefore also follow a request that was sent. The operation is an index into the table: 0 gives
// kind 20 and 8 gives kind 11.
bool QZCController::requestListInfo(int operation, int argument, std::uint32_t deviceId)
{
    // Operations 1 and 2 ask for kinds 22 and 21, in that order.
    static const std::array<int, 9> kinds{20, 22, 21, 23, 24, 25, 26, 27, 11};
    if (operation < 0 || operation >= static_cast<int>(kinds.size()) || !isDeviceConnected(deviceId))
        return false;
    const int kind = kinds[static_cast<std::size_t>(operation)];
    sendDeviceRequest(deviceId, kind, kListInfoAddress, std::to_string(argument));
    const TRLN_Communications::ModelData* model = modelRow(getDeviceModelText(deviceId));
    // A model without a table row is passed on as family -1.
    return TRLN_Communications::DeviceFactory::actsOnListRequest(model ? model->protocolFamily : -1, kind);
}

void QZCController::sendTransport(int operation, std::uint32_t deviceId)
{
    // Places 5 and 6 have to stay filled, since the position is the operation number: 7 must still
    // give 28 and 8 must give 29.
    static const std::array<int, 9> kinds{13, 14, 15, 16, 17, NoCommand, NoCommand, 28, 29};
    if (!isDeviceConnected(deviceId))
        return;
    const bool known = operation >= 0 && operation < static_cast<int>(kinds.size());
    // An operation without a command still reaches the device, as a kind no
    // family builds a command for.
    sendDeviceRequest(deviceId, known ? kinds[static_cast<std::size_t>(operation)] : NoCommand, kTransportAddress,
                      std::string());
}

// Maps the behaviour's resource id to the command address; an id other than these two gives an
// empty text.
std::string QZCController::getDirectPlayBehaviorCommand(const std::string& behaviorId)
{
    if (behaviorId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PLAY")
        return "@SCPQRVSDOneshotPlay:";
    if (behaviorId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PAUSE")
        return "@SCPQRVSDOneshotPause:";
    return std::string();
}

// Builds the parameter text for direct play and sends nothing itself. For one song in normal mode,
// path "A/B/song.mp3", not from the top and interval "5", the result is
// operation=play|playmode=one|dirname=\A/B|filename=song.mp3|interval=5.
std::string QZCController::playDirect(const std::string& targetId, const std::string& path, const std::string& modeId,
                                      bool fromTop, const std::string& interval)
{
    std::string directory = "\\";
    std::string fileName;
    // The first group is greedy, so the split falls at the last slash. Both sides need at least
    // one character: "song.mp3" and "/song.mp3" do not split, and for one song the whole path then
    // becomes the file name.
    static const boost::regex folderAndFile("^(.+)/(.+)$");
    boost::smatch parts;
    const bool split = boost::regex_match(path, parts, folderAndFile);
    std::string text = fromTop ? "operation=prev|playmode=" : "operation=play|playmode=";
    if (targetId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG") {
        if (split) {
            directory += parts[1].str();
            fileName = parts[2].str();
        } else {
            fileName = path;
        }
        if (modeId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_NORMAL")
            text += "one|dirname=";
        else if (modeId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_REPEAT")
            text += "repeat one|dirname=";
    } else if (targetId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_FOLDER") {
        // For a folder only the part before the last slash is used, so "A/B" gives \A, while "A"
        // without a slash gives \A as well. The file name stays empty.
        directory += split ? parts[1].str() : path;
        if (modeId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_NORMAL")
            text += "all|dirname=";
        else if (modeId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_REPEAT")
            text += "repeat all|dirname=";
        else if (modeId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_SHUFFLE")
            text += "shuffle|dirname=";
    }
    return text + directory + "|filename=" + fileName + "|interval=" + interval;
}

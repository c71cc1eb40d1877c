#pragma once

#include "tools/devsim/PlayerResponder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace devsim {

// The card player of a simulated matrix processor: a root folder with
// subfolders, browsed a range of names at a time; a current song; play
// modes; transport with its notifications. Event texts are "key=value"
// items joined by "|", always in double quotes.
class QrvPlayerResponder : public PlayerResponder {
public:
    explicit QrvPlayerResponder(PlayerCard card);

    bool answer(const Words& args, DeviceResponder::Response& response) override;
    void absorb(const Words& notification) override;

private:
    using Handler = std::function<void(QrvPlayerResponder&, const std::string& address, const std::string& text,
                                       DeviceResponder::Response&)>;
    static const std::map<std::string, Handler>& handlers();

    void currentSong(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void playMode(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void status(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void setCurrentDir(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void nameList(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void setCurrentSong(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void transport(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void setPlayMode(const std::string& address, const std::string& text, DeviceResponder::Response& response);
    void echo(const std::string& address, const std::string& text, DeviceResponder::Response& response);

    // The files of a folder (-1 the root); null for no such folder.
    const std::vector<std::string>* filesOf(long folder) const;
    // The folder of a path "0" or "0/<index>"; -2 for any other.
    long folderOfPath(const std::string& path) const;
    std::string songText() const;
    std::string pathOf(long folder) const;

    PlayerCard card_;
    long listFolder_ = -1;
    long songFolder_ = -1;
    long songFile_ = -1;   // -1 none
    std::string playMode_ = "one";
    bool shuffle_ = false;
    std::string status_ = "stop";
};

} // namespace devsim

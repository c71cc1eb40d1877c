// The simulated card players, asked directly through the device's responder.

#include "tools/devsim/ClientSession.h"
#include "tools/devsim/CommandLine.h"
#include "tools/devsim/DeviceResponder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using devsim::PlayerCard;

// Holds the one client session that the lines of a test go through; the responder is made in the
// test because the player model differs. GoogleTest builds a new fixture for each test, so the
// session carries nothing over.
class PlayerSimulator : public ::testing::Test
{
protected:
    // The line goes straight to the responder, stamped with the current time, and only the reply
    // lines of its response are kept.
    std::vector<std::string> ask(devsim::DeviceResponder& responder, const std::string& line)
    {
        const auto response = responder.answer(line, m_session, std::chrono::steady_clock::now());
        return response.replies;
    }

    static devsim::DeviceResponder::Settings settings(PlayerCard::Player player)
    {
        return devsim::DeviceResponder::Settings{"QMX-8", "normal", false, PlayerCard::sample(player)};
    }

    devsim::ClientSession m_session{devsim::MeterStream(100ms, 8), devsim::KmdpMeterStream(100ms, 8)};
};

TEST_F(PlayerSimulator, TheMatrixPlayerPagesThroughItsFolders)
{
    devsim::DeviceResponder responder(settings(PlayerCard::Player::Qrv));
    // The rows are one conversation with one responder, so their order counts: the song and play
    // mode set by one row are read back by later ones. The root has 3 subfolders and 20 files, so
    // a range that starts inside is cut at the end (dirindex 1-7 becomes 1-2, fileindex 18-25
    // becomes 18-19), while one that starts past it, 20-27, is refused. In Talk, which has no
    // subfolders, even dirindex 0-7 is refused. The step to the next song at fileindex 4 is
    // confirmed but leaves the song where it was.
    const struct
    {
        const char* request;
        const char* reply;
    } exchanges[] = {
        {"event QRV:AudioPlayerSetCurrentDir \"dirpath=0\"",
         "OK event QRV:AudioPlayerSetCurrentDir \"dirpath=0|dirname=|subdirnum=3|filenum=20\""},
        {"event QRV:AudioPlayerGetDirNameList \"dirindex=1-7\"",
         "OK event QRV:AudioPlayerGetDirNameList \"dirindex=1-2|dirname1=Live=2023|dirname2=Talk\""},
        {"event QRV:AudioPlayerGetFileNameList \"fileindex=18-25\"",
         "OK event QRV:AudioPlayerGetFileNameList \"fileindex=18-19|filename18=Track 19.wav|filename19=Mix=20.wav\""},
        {"event QRV:AudioPlayerGetFileNameList \"fileindex=20-27\"",
         "ERROR event QRV:AudioPlayerGetFileNameList InvalidArgument"},
        {"event QRV:AudioPlayerSetCurrentDir \"dirpath=0/3\"", "ERROR event QRV:AudioPlayerSetCurrentDir InvalidArgument"},
        {"event QRV:AudioPlayerSetCurrentDir \"dirpath=0/2\"",
         "OK event QRV:AudioPlayerSetCurrentDir \"dirpath=0/2|dirname=Talk|subdirnum=0|filenum=0\""},
        {"event QRV:AudioPlayerGetDirNameList \"dirindex=0-7\"", "ERROR event QRV:AudioPlayerGetDirNameList InvalidArgument"},
        {"event QRV:AudioPlayerSetCurrentSong \"dirpath=0/1|fileindex=4\"",
         "OK event QRV:AudioPlayerSetCurrentSong \"dirpath=0/1|dirname=Live=2023|fileindex=4|filename=Outro.wav\""},
        {"event QRV:AudioPlayerTransport \"operation=next\"", "OK event QRV:AudioPlayerTransport \"operation=next\""},
        {"event QRV:AudioPlayerGetCurrentSong \"\"",
         "OK event QRV:AudioPlayerGetCurrentSong \"dirpath=0/1|dirname=Live=2023|fileindex=4|filename=Outro.wav\""},
        {"event QRV:AudioPlayerSetPlayMode \"playmode=twice\"", "ERROR event QRV:AudioPlayerSetPlayMode InvalidArgument"},
        {"event QRV:AudioPlayerSetPlayMode \"playmode=shuffle\"", "OK event QRV:AudioPlayerSetPlayMode \"playmode=shuffle\""},
        {"event QRV:AudioPlayerGetPlayMode \"\"", "OK event QRV:AudioPlayerGetPlayMode \"playmode=shuffle\""},
        {"event QRV:_ParameterSetAddressMode \"accessid\"", "OK event QRV:_ParameterSetAddressMode \"accessid\""},
    };
    // Comparing with a one-element vector also fails when a request brings no reply or more than
    // one.
    for (const auto& exchange : exchanges)
        EXPECT_EQ(ask(responder, exchange.request), std::vector<std::string>{exchange.reply}) << exchange.request;

    // A removed card is not answered with ERROR: the reply stays OK and carries a sentence in
    // place of the status item, so a client has to read the text to notice.
    responder.absorb("NOTIFY event QRV:Media \"sdcard=extracted\"");
    EXPECT_EQ(ask(responder, "event QRV:AudioPlayerGetStatus \"\""),
              std::vector<std::string>{"OK event QRV:AudioPlayerGetStatus \"sdcard is not inserted\""});
}

TEST_F(PlayerSimulator, TheEnginePlayerKeepsItsPlayListAsParameters)
{
    devsim::DeviceResponder responder(settings(PlayerCard::Player::Zgn));
    // The index item counts from 1 and the slots from 0: index=2 names slot 1, which is empty and
    // therefore refused, while index=6, slot 5, is taken. As the rows share one responder, the
    // status in the last row is the result of the play command before it.
    const struct
    {
        const char* request;
        const char* reply;
    } exchanges[] = {
        {"gett PROC:Setup/0/SDPlay/Path 2 0", "OK gett PROC:Setup/0/SDPlay/Path 2 0 \"Main=Theme.wav\""},
        {"gett PROC:Setup/0/SDPlay/Type 99 0", "OK gett PROC:Setup/0/SDPlay/Type 99 0 \"0\""},
        {"event PROC:AudioPlayerGetCurrentSong", "OK event PROC:AudioPlayerGetCurrentSong index=1"},
        {"event PROC:AudioPlayerSetCurrentSong index=2", "ERROR event PROC:AudioPlayerSetCurrentSong InvalidArgument"},
        {"event PROC:AudioPlayerTransport operation=next", "OK event PROC:AudioPlayerTransport operation=next"},
        // Slot 1 is empty: the player stays on slot 0.
        {"event PROC:AudioPlayerGetCurrentSong", "OK event PROC:AudioPlayerGetCurrentSong index=1"},
        {"event PROC:AudioPlayerSetCurrentSong index=6", "OK event PROC:AudioPlayerSetCurrentSong index=6"},
        {"event PROC:AudioPlayerTransport operation=play", "OK event PROC:AudioPlayerTransport operation=play"},
        {"event PROC:AudioPlayerGetStatus", "OK event PROC:AudioPlayerGetStatus status=play"},
    };
    for (const auto& exchange : exchanges)
        EXPECT_EQ(ask(responder, exchange.request), std::vector<std::string>{exchange.reply}) << exchange.request;

    responder.absorb("NOTIFY event PROC:Media sdcard=extracted");
    EXPECT_EQ(ask(responder, "event PROC:AudioPlayerTransport operation=play"),
              std::vector<std::string>{"OK event PROC:AudioPlayerTransport \"sdcard is not inserted\""});
}

TEST(PlayerSimulatorCommandLine, ACardPlayerIsChosenByItsFamily)
{
    // The first pair names its type so that the second can be a bare braced list. Options and
    // error text are made anew in each pass, so nothing set for the first name can help the
    // second.
    for (const auto& [name, player] :
         {std::pair<const char*, PlayerCard::Player>{"qrv", PlayerCard::Player::Qrv}, {"zgn", PlayerCard::Player::Zgn}}) {
        devsim::SimulatorOptions options;
        std::string error;
        ASSERT_TRUE(devsim::CommandLine::parse({"--address", "127.0.0.2", "--card-player", name}, options, error))
            << error;
        EXPECT_EQ(options.card.player, player);
        EXPECT_FALSE(options.card.rootFiles.empty());
    }
    devsim::SimulatorOptions options;
    std::string error;
    // Read before parse touches the options, so this is the default: no card player unless the
    // argument asks for one.
    EXPECT_EQ(options.card.player, PlayerCard::Player::None);
    EXPECT_FALSE(devsim::CommandLine::parse({"--address", "127.0.0.2", "--card-player", "cd"}, options, error));
    EXPECT_NE(devsim::CommandLine::usage().find("--card-player"), std::string::npos);
}

} // namespace

/*
 * Checks the records that carry device news: their kind numbers, what their constructors store in
 * which field, and who owns the data. The tests build records directly, without a device or a
 * connection, and read the public fields back. Texts and rows must be the record's own copies, so
 * several tests alter or destroy the source after building and then look again. Album art is the
 * exception: that record keeps a pointer to bytes held elsewhere. The tests share only the
 * constant device address and can run in any order.
 */
#include "Controller/Communications/ReceiveData/AlbumArtReceiveData.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/ReceiveData/SjInputReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace TRLN_Communications;

// The first octet sits in the highest byte: 0xC0 is 192 and 0x14 is 20.
const std::uint32_t deviceIp = 0xC0A80A14; // 192.168.10.20

TEST(ReceiveData, KindNumbersAreTheSharedContract)
{
    // The numbers are written out rather than taken from the enum, so a kind inserted in the
    // middle shifts the later ones and fails here. The loop checks only the kinds in this table; a
    // new kind needs its own row.
    const std::pair<ReceiveData::Kind, int> kinds[] = {
        {ReceiveData::Connected, 0},       {ReceiveData::Disconnected, 1},
        {ReceiveData::ValueStream, 2},     {ReceiveData::GetNReply, 3},
        {ReceiveData::GetTReply, 4},       {ReceiveData::SetGetReply, 5},
        {ReceiveData::PresetReport, 6},    {ReceiveData::SceneReport, 7},
        {ReceiveData::StatusEmergency, 8}, {ReceiveData::StatusNormal, 9},
        {ReceiveData::SjInputList, 10},    {ReceiveData::PlayInfo, 11},
        {ReceiveData::AlbumArt, 12},       {ReceiveData::TransportState, 13},
        {ReceiveData::ListInfo, 14},       {ReceiveData::ZKContactList, 15},
        {ReceiveData::ZKRecentList, 16}};
    for (const auto& [kind, number] : kinds)
        EXPECT_EQ(static_cast<int>(kind), number);
}

TEST(ReceiveData, ConnectionRecordsCarryAddressIdAndModel)
{
    const ReceiveData disconnected(deviceIp, "", ReceiveData::Disconnected, deviceIp, "QL5");
    EXPECT_EQ(disconnected.ipAddress, deviceIp);
    EXPECT_TRUE(disconnected.address.empty());
    EXPECT_EQ(disconnected.kind, 1);
    EXPECT_EQ(disconnected.deviceId, deviceIp);
    EXPECT_EQ(disconnected.modelName, "QL5");
}

TEST(ReceiveData, RecordsKeepTheirOwnCopyOfEveryText)
{
    std::string address = "MIXER:Current/InCh/Fader/Level 0 0";
    std::string text = "-inf";
    // Built from two local strings that are altered straight afterwards. A record holding a
    // reference or a view would then show an address starting with X and an empty text.
    const NormalReceiveData record(0, address, ReceiveData::SetGetReply, 7, -32768, text, true);
    address[0] = 'X';
    text.clear();
    EXPECT_EQ(record.address, "MIXER:Current/InCh/Fader/Level 0 0");
    EXPECT_EQ(record.text, "-inf");

    const NormalReceiveData copy(record);
    EXPECT_EQ(copy.address, record.address);
    // Equal contents at different buffer addresses show that the copy has its own storage and does
    // not share the source's.
    EXPECT_NE(copy.address.data(), record.address.data());
    EXPECT_EQ(copy.kind, ReceiveData::SetGetReply);
    EXPECT_EQ(copy.deviceId, 7u);
    EXPECT_EQ(copy.value, -32768);
    EXPECT_EQ(copy.text, "-inf");
    EXPECT_TRUE(copy.flag);
}

TEST(ReceiveData, ValueAndSubclassRecordsHaveNoModelName)
{
    // Holding the subclasses through base pointers lets one loop read the common fields. Kinds are
    // passed as plain numbers here, followed by the device id 9.
    std::vector<std::unique_ptr<ReceiveData>> records;
    records.push_back(std::make_unique<NormalReceiveData>(0, "@SCENE:", 7, 9, 3, "Scene", false));
    records.push_back(std::make_unique<SjInputReceiveData>(0, "@KXCMainInput:", 10, 9, "hdmi1",
                                                           std::vector<std::string>{"hdmi1"}));
    // An album art record without an image: a null pointer goes together with size 0.
    records.push_back(std::make_unique<AlbumArtReceiveData>(0, "@A:", 12, 9, 0, nullptr, 0));
    records.push_back(std::make_unique<PlayInfoReceiveData>(0, "@P:", 11, 9, 6, false, false, 0,
                                                            "", "", "", "", "", "", ""));
    records.push_back(std::make_unique<TransportReceiveData>(0, "@T:", 13, 9, 3, true, true, true,
                                                             true, true, false, false, false,
                                                             false, false, false, false, false,
                                                             false));
    records.push_back(std::make_unique<ListInfoReceiveData>(0, "@L:", 14, 9, 0, 0, 0, 0, -1, "",
                                                            std::vector<ListInfoItem>{}));
    records.push_back(std::make_unique<ZKListReceiveData>(0, "@Z:", 15, 9, std::vector<ZKListData>{}));
    // Follows the order of the push_back calls, which is why 12 stands before 11. The loop below
    // runs to records.size(), so a record added above needs its number here, or the index runs
    // past the end of this array.
    const int kinds[] = {7, 10, 12, 11, 13, 14, 15};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_TRUE(records[i]->modelName.empty()) << i;
        EXPECT_EQ(records[i]->kind, kinds[i]) << i;
        EXPECT_EQ(records[i]->deviceId, 9u) << i;
        EXPECT_EQ(records[i]->ipAddress, 0u) << i;
    }
}

// A record deleted through a base pointer must release the whole record; the
// sanitizer build reports a mismatched delete if the destructor is not virtual.
TEST(ReceiveData, SubclassRecordsAreDeletedThroughTheBase)
{
    // Checked at compile time, so losing the virtual destructor stops the build even without a
    // sanitizer.
    static_assert(std::has_virtual_destructor_v<ReceiveData>);
    std::vector<ZKListData> rows(2);
    rows[0].setIndex(4);
    rows[0].setName("Berg, Anna");
    rows[1].setIndex(9);
    rows[1].setMobile("0170 55");
    std::unique_ptr<ReceiveData> record = std::make_unique<ZKListReceiveData>(
        0, "@SCPZKContactsList:", ReceiveData::ZKContactList, 5, rows);
    // The cast yields null if the object is not a ZKListReceiveData; the ASSERT then ends the test
    // before list is dereferenced.
    const auto* list = dynamic_cast<const ZKListReceiveData*>(record.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows, rows);
    EXPECT_EQ(list->address, "@SCPZKContactsList:");
    // Deletes through the base pointer. From here on list dangles and must not be used.
    record.reset();

    // A hundred strings of 64 characters exceed the usual small-string buffers, so they hold heap
    // blocks that only the subclass part of the destructor can release.
    std::unique_ptr<ReceiveData> inputs = std::make_unique<SjInputReceiveData>(
        0, "@KXCMainInput:", ReceiveData::SjInputList, 5, "hdmi1",
        std::vector<std::string>(100, std::string(64, 'x')));
    inputs.reset();
}

TEST(ReceiveData, SubclassPayloadsKeepTheirOrder)
{
    const SjInputReceiveData inputs(0, "@KXCMainInput:", ReceiveData::SjInputList, 3, "hdmi2",
                                    {"hdmi1", "hdmi2", "tuner"});
    EXPECT_EQ(inputs.current, "hdmi2");
    EXPECT_EQ(inputs.ids, (std::vector<std::string>{"hdmi1", "hdmi2", "tuner"}));

    // After device id 3 and template 5 come fourteen flags: play, pause, stop, previous, next,
    // repeat, shuffle, then the seven extra ones. Pause is the only false among the first five, so
    // exchanging it with one of those four shows up.
    const TransportReceiveData transport(0, "@KXCMainTransportation:", ReceiveData::TransportState,
                                         3, 5, true, false, true, true, true, false, false,
                                         false, false, false, false, false, true, true);
    EXPECT_EQ(transport.transportTemplate, 5);
    EXPECT_TRUE(transport.hasPlay);
    EXPECT_FALSE(transport.hasPause);
    EXPECT_TRUE(transport.hasStop);
    EXPECT_TRUE(transport.hasPrevious);
    EXPECT_TRUE(transport.hasNext);
    EXPECT_FALSE(transport.hasRepeat);
    EXPECT_FALSE(transport.hasShuffle);
    EXPECT_EQ(transport.extraFlags,
              (TransportReceiveData::ExtraFlags{false, false, false, false, false, true, true}));

    // The seven texts all differ, so two constructor arguments stored in each other's field would
    // fail the comparison below.
    const PlayInfoReceiveData play(0, "@P:", ReceiveData::PlayInfo, 3, 6, true, false, 2, "One",
                                   "Shuffle", "SD Card", "extra", "Song", "Folder", "1:02");
    EXPECT_EQ(play.playInfoTemplate, 6);
    EXPECT_TRUE(play.repeat);
    EXPECT_FALSE(play.shuffle);
    EXPECT_EQ(play.playbackStatus, 2);
    // Listed in the constructor's argument order, so one comparison covers the seven fields.
    const std::vector<std::string> texts = {play.repeatText, play.shuffleText, play.sourceText,
                                            play.extraText,  play.titleText,   play.subtitleText,
                                            play.timeText};
    EXPECT_EQ(texts, (std::vector<std::string>{"One", "Shuffle", "SD Card", "extra", "Song",
                                               "Folder", "1:02"}));
}

TEST(ReceiveData, ListRecordOwnsItsRows)
{
    std::vector<ListInfoItem> rows(3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].text = "track" + std::to_string(i);
        rows[i].playable = true;
        // Rows 0, 1 and 2 get the indexes 10, 11 and 12, matching the start row 10 passed below.
        rows[i].index = static_cast<std::int32_t>(i + 10);
    }
    rows[0].folder = true;
    rows[0].playable = false;
    auto record = std::make_unique<ListInfoReceiveData>(0, "@L:", ReceiveData::ListInfo, 3, 1, 1,
                                                        42, 10, -1, "Root", rows);
    // The record already exists, so its second row must still read "track1".
    rows[1].text = "changed by the builder";
    // The source is destroyed right after copying. The checks below read only the copy, which
    // therefore has to stand without it.
    const ListInfoReceiveData kept(*record);
    record.reset();

    EXPECT_EQ(kept.listStatus, 1);
    EXPECT_EQ(kept.layer, 1);
    EXPECT_EQ(kept.totalRows, 42);
    EXPECT_EQ(kept.startRow, 10);
    EXPECT_EQ(kept.playingRow, -1);
    EXPECT_EQ(kept.title, "Root");
    // An ASSERT, because the lines below index up to items[2].
    ASSERT_EQ(kept.items.size(), 3u);
    EXPECT_EQ(kept.items[1].text, "track1");
    EXPECT_TRUE(kept.items[0].folder);
    EXPECT_FALSE(kept.items[0].playable);
    EXPECT_TRUE(kept.items[2].playable);
    EXPECT_EQ(kept.items[2].index, 12);

    // Left without an initialiser on purpose of the check: texts must start empty, flags false and
    // the index 0. Being const, it also compiles only while ListInfoItem supplies defaults for its
    // plain members.
    const ListInfoItem fresh;
    EXPECT_TRUE(fresh.text.empty() && fresh.thumbnail.empty());
    EXPECT_FALSE(fresh.marked || fresh.folder || fresh.playable || fresh.attributeFlag);
    EXPECT_FALSE(fresh.offersType3 || fresh.offersType4 || fresh.offersType5 || fresh.offersType6
                 || fresh.offersType7);
    EXPECT_EQ(fresh.index, 0);
}

TEST(ReceiveData, AlbumArtPointsAtTheDevicesBytes)
{
    // Must outlive art, which does not copy the bytes.
    const std::vector<std::uint8_t> deviceImage = {0xFF, 0xD8, 0xFF};
    const AlbumArtReceiveData art(0, "@KXCMainRefNetusbAlbumArt:", ReceiveData::AlbumArt, 3, 1,
                                  deviceImage.data(), static_cast<std::int32_t>(deviceImage.size()));
    EXPECT_EQ(art.hasImage, 1);
    // Compares addresses, not contents: a record that copied the image would fail here.
    EXPECT_EQ(art.imageData, deviceImage.data());
    EXPECT_EQ(art.imageSize, 3);
}

} // namespace

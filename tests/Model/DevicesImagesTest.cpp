/*
 * Checks the Base64 codec, the device and image lists, and the style file root that carries a
 * style and its images. Many cases parse a short XML text into a record, look at its fields, then
 * write the record and compare the whole text, so element order and empty elements count as much
 * as values. The image cases build on the codec: an image holds its bytes, their Base64 text and a
 * size, and the list holds a byte total. Refused input must surface as an exception whose type
 * tells the cause, so the type expected is part of each check.
 */
#include "Model/Base64.h"
#include "Model/Base64Error.h"
#include "Model/BadCast.h"
#include "Model/DeviceInfo.h"
#include "Model/DevicesInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/ImageInfo.h"
#include "Model/ImagesInfo.h"
#include "Model/MasterStyleFileRoot.h"
#include "Model/MasterStyleInfo.h"
#include "Model/WidgetInfo.h"
#include "Model/XmlText.h"
#include "tests/Support/XmlRecords.h"

#include <boost/property_tree/exceptions.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Bound by reference, so the expected texts below start with whatever xmlDeclaration holds and
// need no copy kept in step.
const std::string& declaration = xmlDeclaration;

// Converts character by character to unsigned char, so no terminating zero is added: "Man" gives
// three bytes.
Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string writeDocument(const MasterStyleFileRoot& root)
{
    // write() adds the Root element itself to the tree it is given, so the tree has to start out
    // empty for the text to hold one root.
    BaseXML::Tree document;
    root.write(document);
    return writeXmlText(document);
}

// Parses the text and reads the first top-level element. The text must have one, because front()
// on an empty tree is undefined. Exceptions from parsing or reading pass through to the caller,
// which the refusal tests below rely on.
MasterStyleFileRoot readDocument(const std::string& xml)
{
    const BaseXML::Tree document = readXmlText(xml);
    MasterStyleFileRoot root;
    // read() wants the content of Root, not the document around it, hence front().second.
    root.read(document.front().second);
    return root;
}

// Makes an image whose bytes all equal its size, so content can be predicted from the size alone:
// size 5 gives five bytes of value 5. The cast keeps only the low eight bits, so the value equals
// the size only up to 255.
std::unique_ptr<ImageInfo> imageOfSize(std::int32_t id, std::size_t size)
{
    auto image = std::make_unique<ImageInfo>();
    image->ImageId = id;
    const Bytes bytes(size, static_cast<unsigned char>(size));
    image->setData(bytes.data(), bytes.size());
    return image;
}

// Keeps list order and duplicates, so a comparison shows which record went as well as which ids
// remain.
std::vector<std::uint32_t> devIdsOf(const DevicesInfo& list)
{
    std::vector<std::uint32_t> ids;
    for (const auto& device : list.devices)
        ids.push_back(device->DevId);
    return ids;
}

TEST(Base64, EncodesGroupsWithPadding)
{
    // The cases cover input lengths that leave one, two or no bytes in the last group of three.
    // 0xFB 0xFF splits into the six-bit values 62, 63 and 60, which are "+", "/" and "8", so both
    // non-alphanumeric characters of the alphabet appear.
    const struct
    {
        Bytes bytes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {bytesOf("M"), "TQ=="},
        {bytesOf("Ma"), "TWE="},
        {bytesOf("Man"), "TWFu"},
        {bytesOf("Many"), "TWFueQ=="},
        {{0xFB, 0xFF}, "+/8="},
        {{0x00, 0x00, 0x00}, "AAAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text);
        // The pointer overload must agree with the vector one, also for the empty case, where
        // data() may be null and the size is 0.
        EXPECT_EQ(base64Encode(c.bytes.data(), c.bytes.size()), c.text);
    }
}

TEST(Base64, DecodesWellFormedTextAndRefusesEverythingElse)
{
    const struct
    {
        const char* text;
        std::optional<Bytes> bytes; // none: the text is refused
    } cases[] = {
        {"", Bytes{}},
        {"TQ==", bytesOf("M")},
        {"TWE=", bytesOf("Ma")},
        {"TWFu", bytesOf("Man")},
        {"TWFuTQ==", bytesOf("ManM")}, // 4k characters ending in "==": 3k - 2 bytes
        {"+/8=", Bytes{0xFB, 0xFF}},
        {"TQ", bytesOf("M")},          // unpadded: the whole bytes held
        {"TWE", bytesOf("Ma")},
        {"TWFuT", std::nullopt},       // a lone last character holds no byte
        {"T", std::nullopt},
        {"=", std::nullopt},
        {"==", std::nullopt},
        {"TQ=", std::nullopt},         // padding on a length that is not 4k
        {"TWFuTQ=", std::nullopt},
        {"T===", std::nullopt},
        {"====", std::nullopt},
        {"TQ=A", std::nullopt},        // "=" in the middle
        {"TQ==TWFu", std::nullopt},
        {"=TWF", std::nullopt},
        {"TW u", std::nullopt},        // space
        {"TWFu\n", std::nullopt},      // line break
        {"TW\r\nFu", std::nullopt},
        {"TW-u", std::nullopt},        // URL-safe alphabet is not accepted
        {"TW\xC3\xA9", std::nullopt},  // bytes above 127
    };
    for (const auto& c : cases) {
        // Tests whether a result is present, not whether it has bytes: "" is accepted and yields
        // zero bytes, while a refused text has no result at all.
        if (c.bytes) {
            EXPECT_EQ(base64Decode(c.text), *c.bytes) << c.text;
        } else {
            EXPECT_THROW(base64Decode(c.text), Base64Error) << c.text;
        }
    }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip)
{
    Bytes bytes(256);
    // Fills the vector with 0 to 255, each byte value once.
    std::iota(bytes.begin(), bytes.end(), 0);
    // The three sizes end differently: 256 is 85 groups of three plus one byte, 255 is exactly 85
    // groups, and 254 is 84 groups plus two bytes.
    for (std::size_t size : {256u, 255u, 254u}) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(base64Decode(base64Encode(part)), part) << size;
    }
}

TEST(Base64, FailureCarriesTheDecoderMessage)
{
    try {
        base64Decode("a b");
        // Reached only if decoding returned, so a decoder that skips spaces fails the test instead
        // of passing silently.
        FAIL() << "a space is not Base64";
    } catch (const Base64Error& error) {
        // Compares the full wording, so an error type that replaced the decoder's message with its
        // own would fail.
        EXPECT_STREQ(error.what(), "attempt to decode a value not in base64 char set");
    }
}

TEST(Devices, RoundTripKeepsUnsignedIdsAndDropsModel)
{
    // The id 3232235530 is above 2147483647, the largest signed 32-bit value, so it survives only
    // if both the order list and the attribute are handled as unsigned.
    const std::string xml = "<Devices><DeviceOrder>3232235530,7</DeviceOrder>"
                            R"(<Device DevId="3232235530" Model="3"><ModelName>MX-16</ModelName>)"
                            "<FriendlyName>Stage left</FriendlyName></Device>"
                            R"(<Device DevId="7"><FriendlyName>Booth</FriendlyName></Device></Devices>)";
    const DevicesInfo list = readRecord<DevicesInfo>(xml);
    EXPECT_EQ(list.getDeviceOrder(), (std::vector<std::uint32_t>{3232235530u, 7}));
    ASSERT_EQ(devIdsOf(list), (std::vector<std::uint32_t>{3232235530u, 7}));
    const DeviceInfo* stage = list.findDeviceInfo(3232235530u);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Model, 3);
    EXPECT_EQ(stage->getModelName(), "MX-16");
    EXPECT_EQ(stage->getFriendlyName(), "Stage left");
    // An unknown id is answered with a null pointer, so callers have to check before they use the
    // result.
    EXPECT_EQ(list.findDeviceInfo(8), nullptr);

    BaseXML::Tree document;
    list.writeSection(document);
    // The output differs from the input in two places: Model="3" is gone although it was read, and
    // the second device, which had no ModelName, gains an empty one.
    EXPECT_EQ(writeXmlText(document),
              declaration + "<Devices><DeviceOrder>3232235530,7</DeviceOrder>"
                            R"(<Device DevId="3232235530"><ModelName>MX-16</ModelName>)"
                            "<FriendlyName>Stage left</FriendlyName></Device>"
                            R"(<Device DevId="7"><ModelName/><FriendlyName>Booth</FriendlyName></Device></Devices>)");
    // An empty list still writes its DeviceOrder element.
    EXPECT_EQ(writeRecord(DevicesInfo(), "Devices"), declaration + "<Devices><DeviceOrder/></Devices>");
}

TEST(Devices, OrderPiecesAreReadLeniently)
{
    // Each piece between commas is read as far as it makes a number. An empty piece or one that
    // starts with a letter counts as 0, leading space and trailing letters are skipped, and -1
    // wraps to 4294967295. An empty text gives no entries, not a single 0.
    const struct
    {
        const char* text;
        std::vector<std::uint32_t> order;
    } cases[] = {
        {"", {}},
        {"1,,2", {1, 0, 2}},
        {"x5,6", {0, 6}},
        {" 7y", {7}},
        {"-1", {4294967295u}},
        {"4294967295", {4294967295u}},
    };
    for (const auto& c : cases) {
        const DevicesInfo list =
            readRecord<DevicesInfo>(std::string("<Devices><DeviceOrder>") + c.text + "</DeviceOrder></Devices>");
        EXPECT_EQ(list.DeviceOrder, c.order) << c.text;
    }
}

TEST(Devices, BadNumbersFailTheRead)
{
    // Attributes are stricter than the order list: a leading space is refused here although " 7y"
    // passes there. 4294967296 is one more than an unsigned 32-bit id can hold.
    for (const char* xml : {R"(<Device DevId="1" Model="three"/>)", R"(<Device DevId="4294967296"/>)",
                            R"(<Device DevId=" 1"/>)"})
        EXPECT_THROW(readRecord<DeviceInfo>(xml), BadCast) << xml;
    // A minus sign is still accepted and wraps round: 4294967296 - 1 = 4294967295.
    EXPECT_EQ(readRecord<DeviceInfo>(R"(<Device DevId="-1"/>)").DevId, 4294967295u);
}

// Supplies a list with a repeated id, 5, and an order that also names 9, an id no record has.
// Records and order can therefore be seen to change separately.
class DeviceRemoval : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (std::uint32_t id : {5u, 6u, 5u}) {
            auto device = std::make_unique<DeviceInfo>();
            device->DevId = id;
            // Numbered by the list size before the append, giving "device 0" to "device 2", so the
            // two records with id 5 can be told apart.
            device->FriendlyName = "device " + std::to_string(list.devices.size());
            list.append(std::move(device));
        }
        list.DeviceOrder = {6, 5, 9, 5};
    }

    DevicesInfo list;
};

TEST_F(DeviceRemoval, RemovesTheFirstRecordAndTheFirstOrderEntryIndependently)
{
    // Takes out "device 0" and the 5 at position 1 of the order; the later 5 stays in both places.
    list.removeDeviceInfo(5);
    EXPECT_EQ(devIdsOf(list), (std::vector<std::uint32_t>{6, 5}));
    EXPECT_EQ(list.devices[1]->FriendlyName, "device 2");
    EXPECT_EQ(list.DeviceOrder, (std::vector<std::uint32_t>{6, 9, 5}));

    list.removeDeviceInfo(9); // only in the order
    EXPECT_EQ(devIdsOf(list), (std::vector<std::uint32_t>{6, 5}));
    EXPECT_EQ(list.DeviceOrder, (std::vector<std::uint32_t>{6, 5}));
}

TEST_F(DeviceRemoval, AbsentIdChangesNothing)
{
    list.removeDeviceInfo(42);
    EXPECT_EQ(devIdsOf(list), (std::vector<std::uint32_t>{5, 6, 5}));
    EXPECT_EQ(list.DeviceOrder, (std::vector<std::uint32_t>{6, 5, 9, 5}));
}

TEST(Devices, CloneCopiesIdAndNamesButNotModel)
{
    DeviceInfo device;
    device.DevId = 3232235530u;
    device.Model = 12;
    device.ModelName = "MX-16";
    device.FriendlyName = "Stage left";
    const auto copy = device.clone();
    EXPECT_EQ(copy->DevId, 3232235530u);
    // The clone reports -1 in place of 12, while the model's name is carried over.
    EXPECT_EQ(copy->Model, -1);
    EXPECT_EQ(copy->ModelName, "MX-16");
    EXPECT_EQ(copy->FriendlyName, "Stage left");

    DevicesInfo list;
    list.append(device.clone());
    // The appended clone has already lost its Model, so it is set again; without this the -1
    // expected below would say nothing about what list.clone() does.
    list.devices[0]->Model = 12;
    const auto listCopy = list.clone();
    EXPECT_NE(listCopy->devices[0].get(), list.devices[0].get());
    EXPECT_EQ(listCopy->devices[0]->Model, -1);
}

TEST(Images, ReadingAddsSizesAndKeepsBytesAndText)
{
    // Ten and twenty bytes encode to 16 and 28 characters, so a total of 30 can only come from
    // counting decoded bytes.
    const std::string ten = base64Encode(Bytes(10, 0xA5));
    const std::string twenty = base64Encode(bytesOf("twenty bytes of data"));
    const std::string xml = R"(<Images><Image ImageId="4"><ImageName>logo</ImageName><Data>)" + ten +
                            R"(</Data></Image><Image ImageId="9"><ImageName>bg</ImageName><Data>)" + twenty +
                            "</Data></Image></Images>";
    const ImagesInfo list = readRecord<ImagesInfo>(xml);
    EXPECT_EQ(list.totalDataSize, 30);
    const ImageInfo* logo = list.findImageInfo(4);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->rawData, Bytes(10, 0xA5));
    EXPECT_EQ(logo->rawDataSize, 10);
    EXPECT_EQ(logo->Data, ten);
    EXPECT_EQ(logo->getImageName(), "logo");
    EXPECT_EQ(list.findImageInfo(9)->rawData, bytesOf("twenty bytes of data"));
    EXPECT_EQ(list.findImageInfo(5), nullptr);

    BaseXML::Tree document;
    list.writeSection(document);
    // Writing gives back the input exactly, since the data text is padded as the encoder would
    // write it and the elements are already in the written order.
    EXPECT_EQ(writeXmlText(document), declaration + xml);
}

TEST(Images, ImageWithoutDataIsEmptyAndWritesAnEmptyData)
{
    const ImagesInfo list =
        readRecord<ImagesInfo>(R"(<Images><Image ImageId="2"><ImageName>blank</ImageName></Image></Images>)");
    ASSERT_EQ(list.images.size(), 1u);
    EXPECT_EQ(list.images[0]->rawDataSize, 0);
    EXPECT_TRUE(list.images[0]->rawData.empty());
    EXPECT_EQ(list.totalDataSize, 0);
    // The missing Data element comes back as an empty one, so reading and writing such a file
    // changes its text.
    EXPECT_EQ(writeRecord(list, "Images"),
              declaration + R"(<Images><Image ImageId="2"><ImageName>blank</ImageName><Data/></Image></Images>)");
}

TEST(Images, BadDataEndsTheRead)
{
    // One bad image makes the whole list read throw; it is not skipped. The texts hold a space, a
    // line break and an "=" in the middle.
    for (const char* data : {"TW Fu", "TWFu\nTWFu", "TQ=A"}) {
        const std::string xml = std::string(R"(<Images><Image ImageId="1"><Data>)") + data + "</Data></Image></Images>";
        EXPECT_THROW(readRecord<ImagesInfo>(xml), Base64Error) << data;
    }
    // A bad id is a number error, so its type differs from that of bad image data.
    EXPECT_THROW(readRecord<ImageInfo>(R"(<Image ImageId="x"/>)"), BadCast);
}

TEST(Images, TotalFollowsAppendAndRemove)
{
    auto list = newImagesInfo();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->images.empty());
    EXPECT_EQ(list->totalDataSize, 0);

    // Both images share id 3 but differ in size, which lets the total show which one a removal
    // took.
    list->append(imageOfSize(3, 100));
    list->append(imageOfSize(3, 50));
    // A null image is ignored: the count stays at 2 and the total at 100 + 50 = 150.
    list->append(nullptr);
    EXPECT_EQ(list->images.size(), 2u);
    EXPECT_EQ(list->totalDataSize, 150);

    list->removeImageInfo(7);
    EXPECT_EQ(list->totalDataSize, 150);
    // Only the first match goes, so the 100-byte image leaves and 150 - 100 = 50 remains. The next
    // call removes the second.
    list->removeImageInfo(3);
    ASSERT_EQ(list->images.size(), 1u);
    EXPECT_EQ(list->images[0]->rawDataSize, 50);
    EXPECT_EQ(list->totalDataSize, 50);
    list->removeImageInfo(3);
    EXPECT_TRUE(list->images.empty());
    EXPECT_EQ(list->totalDataSize, 0);
}

TEST(Images, CloneEncodesAfreshFromTheBytes)
{
    ImageInfo image = readRecord<ImageInfo>(R"(<Image ImageId="6"><ImageName>dot</ImageName><Data>TWE</Data></Image>)");
    EXPECT_EQ(image.Data, "TWE") << "the text is kept as read";
    const auto copy = image.clone();
    EXPECT_EQ(copy->ImageId, 6);
    EXPECT_EQ(copy->ImageName, "dot");
    EXPECT_EQ(copy->rawData, bytesOf("Ma"));
    EXPECT_EQ(copy->rawDataSize, 2);
    // The source keeps its unpadded "TWE", but the copy's text is made from the two decoded bytes
    // and so gets its padding.
    EXPECT_EQ(copy->Data, "TWE=");
    EXPECT_EQ(image.Data, "TWE");
}

TEST(Images, SetDataReplacesBytesTextAndSize)
{
    ImageInfo image;
    image.setData(reinterpret_cast<const unsigned char*>("Man"), 3);
    // The source lies inside the vector being replaced, so setData must take its copy before it
    // releases or overwrites the old bytes. The two bytes after "M" are "an", encoded as "YW4=".
    image.setData(image.rawData.data() + 1, 2); // from its own bytes
    EXPECT_EQ(image.rawData, bytesOf("an"));
    EXPECT_EQ(image.rawDataSize, 2);
    EXPECT_EQ(image.Data, "YW4=");
    // A null pointer is allowed with length 0 and clears the bytes, the size and the text
    // together.
    image.setData(nullptr, 0);
    EXPECT_TRUE(image.rawData.empty());
    EXPECT_EQ(image.rawDataSize, 0);
    EXPECT_EQ(image.Data, "");
}

TEST(MasterStyle, CloneIsDeepAndRecreatesAMissingList)
{
    MasterStyleInfo style;
    style.Widgets->append(std::make_unique<WidgetInfo>(WIDGETTYPE_SHAPE));
    const auto copy = style.clone();
    ASSERT_EQ(copy->Widgets->count(), 1u);
    // Equal counts alone would also hold for a shared list; different widget addresses show that
    // the widget itself was copied.
    EXPECT_NE(copy->Widgets->getWidgetInfo(0), style.Widgets->getWidgetInfo(0));

    // Without a list the style writes no child element, yet its clone has an empty list again, so
    // a clone can be appended to at once.
    style.Widgets.reset();
    EXPECT_EQ(writeRecord(style, "MasterStyle"), declaration + "<MasterStyle/>");
    const auto fresh = style.clone();
    ASSERT_TRUE(fresh->Widgets);
    EXPECT_EQ(fresh->Widgets->count(), 0u);
}

// Holds a filled root: one named widget and one image of five bytes. A new root adds its
// MasterStyle and Images itself, which is why SetUp can append without creating them.
class StyleFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.FileFormatVersion = 2;
        root.Application = "Halcyra Control Style";
        auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_SHAPE);
        // The name must be set before the move, after which the local pointer is null.
        widget->Name = "Panel frame";
        root.MasterStyle->Widgets->append(std::move(widget));
        root.Images->append(imageOfSize(11, 5));
    }

    MasterStyleFileRoot root;
};

TEST_F(StyleFile, WritesOneRootWithConfigStyleAndImagesInOrder)
{
    // Parses the written text again, so the checks cover what a reader of the file would find and
    // not just the tree in memory.
    const BaseXML::Tree document = readXmlText(writeDocument(root));
    ASSERT_EQ(document.size(), 1u);
    EXPECT_EQ(document.front().first, "Root");
    std::vector<std::string> children;
    for (const auto& child : document.front().second)
        children.push_back(child.first);
    EXPECT_EQ(children, (std::vector<std::string>{"Config", "MasterStyle", "Images"}));
    const BaseXML::Tree& config = document.front().second.get_child("Config");
    EXPECT_EQ(config.get<std::string>("<xmlattr>.FileFormatVersion"), "2");
    EXPECT_EQ(config.get<std::string>("Application"), "Halcyra Control Style");

    // Null parts are left out of the file, while Config is still written. Each test gets its own
    // fixture object, so the reset does not reach other tests.
    root.MasterStyle.reset();
    root.Images.reset();
    EXPECT_EQ(writeDocument(root), declaration + R"(<Root><Config FileFormatVersion="2">)"
                                                 "<Application>Halcyra Control Style</Application></Config></Root>");
}

TEST_F(StyleFile, RoundTripKeepsStyleAndImages)
{
    const std::string written = writeDocument(root);
    const MasterStyleFileRoot read = readDocument(written);
    EXPECT_EQ(read.FileFormatVersion, 2);
    EXPECT_EQ(read.Application, "Halcyra Control Style");
    ASSERT_EQ(read.MasterStyle->Widgets->count(), 1u);
    EXPECT_EQ(read.MasterStyle->Widgets->getWidgetInfo(0)->WidgetType, WIDGETTYPE_SHAPE);
    EXPECT_EQ(read.MasterStyle->Widgets->getWidgetInfo(0)->Name, "Panel frame");
    EXPECT_EQ(read.Images->totalDataSize, 5);
    // Round brackets mean five bytes of value 5; braces would give two bytes.
    EXPECT_EQ(read.Images->findImageInfo(11)->rawData, Bytes(5, 5));
    // Writing the read root again must give the same text, which catches any difference the field
    // checks above do not look at.
    EXPECT_EQ(writeDocument(read), written);
}

TEST(StyleFileConfig, BothItemsAreRequiredAndExtrasIgnored)
{
    // The unknown Vendor attribute and Note element do no harm, and the absent MasterStyle and
    // Images sections leave the objects the root started with, not null pointers.
    const MasterStyleFileRoot extras = readDocument(
        R"(<Root><Config FileFormatVersion="3" Vendor="x"><Application>A</Application><Note/></Config></Root>)");
    EXPECT_EQ(extras.FileFormatVersion, 3);
    EXPECT_EQ(extras.Application, "A");
    ASSERT_TRUE(extras.MasterStyle);
    EXPECT_EQ(extras.MasterStyle->Widgets->count(), 0u);
    ASSERT_TRUE(extras.Images);

    // A missing item and an unreadable one fail differently: no Application or no version raises
    // the property tree's path error, while "v3" is found but is not a number and raises BadCast.
    EXPECT_THROW(readDocument(R"(<Root><Config FileFormatVersion="3"/></Root>)"),
                 boost::property_tree::ptree_bad_path);
    EXPECT_THROW(readDocument("<Root><Config><Application>A</Application></Config></Root>"),
                 boost::property_tree::ptree_bad_path);
    EXPECT_THROW(readDocument(R"(<Root><Config FileFormatVersion="v3"><Application>A</Application></Config></Root>)"),
                 BadCast);
}

TEST(StyleFileConfig, BadImageDataEndsTheRead)
{
    // Config is valid, so the error can come only from the "!" in the image data. It passes
    // through the image, the list and the root with its type intact.
    EXPECT_THROW(readDocument(R"(<Root><Config FileFormatVersion="1"><Application>A</Application></Config>)"
                              R"(<Images><Image ImageId="1"><Data>TW!u</Data></Image></Images></Root>)"),
                 Base64Error);
}

} // namespace

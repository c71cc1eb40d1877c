/*
 * Tries two platform helpers on tables of cases and on real files. The byte comparison gets pairs
 * that differ in content, length or case. The file reader's owner and mode decision is first
 * tested alone on invented values, then as part of whole reads in a temporary folder.
 */
#include "Platform/ConstantTime.h"
#include "Platform/TrustedConfigFile.h"

#include "../Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Platform::TrustedConfigFile;

TEST(ConstantTime, EqualOnlyForTheSameBytesAndLength)
{
    struct Case { std::string a; std::string b; bool equal; };
    // The explicit length 3 keeps the zero byte: built from the bare literal, the string would end
    // at "a" and equal its partner.
    const Case cases[] = {
        {"1234", "1234", true}, {"", "", true}, {"1234", "1235", false}, {"1234", "123", false},
        {"123", "1234", false}, {"abc", "ABC", false}, {"1234 ", "1234", false}, {std::string("a\0b", 3), "a", false},
        {std::string("a\0b", 3), std::string("a\0b", 3), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::ConstantTime::equals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(TrustedConfigFile, OwnerAndModeDecision)
{
    using R = TrustedConfigFile::Refusal;
    struct Case { uid_t owner; mode_t mode; R expected; };
    // Type is judged before the write bits: a link with mode 0777 gives NotRegular, not
    // WritableByOthers.
    const Case cases[] = {
        {0, S_IFREG | 0644, R::None}, {0, S_IFREG | 0600, R::None}, {0, S_IFREG | 0444, R::None},
        {0, S_IFREG | 0664, R::WritableByOthers}, {0, S_IFREG | 0646, R::WritableByOthers},
        {0, S_IFREG | 0666, R::WritableByOthers}, {1000, S_IFREG | 0644, R::WrongOwner},
        {0, S_IFDIR | 0755, R::NotRegular}, {0, S_IFLNK | 0777, R::NotRegular},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrustedConfigFile::judge(c.owner, c.mode, 0), c.expected) << std::oct << c.mode << " " << c.owner;
}

TEST(TrustedConfigFile, ReadsOnlyTrustedFilesOfBoundedSize)
{
    TemporaryFolder folder;
    const auto file = folder.writeFile("locator.ini", "ServerSettingFilePath=/opt/x.json\n");
    ::chmod(file.c_str(), 0644);
    // The test's own user stands in as the required owner, so me + 1 gives a wrong owner without a
    // chown.
    const uid_t me = ::getuid();
    const auto read = TrustedConfigFile::read(file, me, 1024);
    ASSERT_TRUE(read.content);
    EXPECT_EQ(*read.content, "ServerSettingFilePath=/opt/x.json\n");

    // The content is 34 bytes, past the limit of 10.
    EXPECT_EQ(TrustedConfigFile::read(file, me, 10).refusal, TrustedConfigFile::Refusal::TooLarge);
    EXPECT_EQ(TrustedConfigFile::read(file, me + 1, 1024).refusal, TrustedConfigFile::Refusal::WrongOwner);
    ::chmod(file.c_str(), 0620);
    EXPECT_EQ(TrustedConfigFile::read(file, me, 1024).refusal, TrustedConfigFile::Refusal::WritableByOthers);
    EXPECT_EQ(TrustedConfigFile::read(folder.path() / "missing", me, 1024).refusal, TrustedConfigFile::Refusal::Missing);
    EXPECT_EQ(TrustedConfigFile::read(folder.path(), me, 1024).refusal, TrustedConfigFile::Refusal::NotRegular);

    ::chmod(file.c_str(), 0644);
    // With the mode back at 0644, the link is the one difference from the first, accepted read.
    std::filesystem::create_symlink(file, folder.path() / "link.ini");
    const auto throughLink = TrustedConfigFile::read(folder.path() / "link.ini", me, 1024);
    EXPECT_FALSE(throughLink.content);
    EXPECT_EQ(throughLink.refusal, TrustedConfigFile::Refusal::Unreadable);
}

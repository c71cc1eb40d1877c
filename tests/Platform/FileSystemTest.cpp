/*
 * Exercises the file helpers on real files: the fixture gives a test its own temporary folder, and
 * the test acts on paths below it. Results are checked through separate routes, such as lstat or
 * std::filesystem, and not by asking the tested helpers again. Failure cases compare the
 * std::error_code with one exact condition, so a different way of opening a path can fail a test
 * even if the call still refuses it.
 */
#include "Platform/FileSystem.h"

#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace pfs = Platform::FileSystem;

namespace {

class FileSystemTest : public ::testing::Test
{
protected:
    TemporaryFolder m_folder{"fstest"};

    void SetUp() override
    {
        m_dir = m_folder.path();
    }

    fs::path makeFile(const std::string& name, const std::string& content = "x")
    {
        const fs::path path = m_dir / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so the content is in place before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    static unsigned modeOf(const fs::path& path)
    {
        struct stat status {};
        // lstat does not follow a link, so for a link this would give the mode of the link itself
        // and not that of its target.
        EXPECT_EQ(::lstat(path.c_str(), &status), 0);
        // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640
        // for a regular file becomes 0640.
        return status.st_mode & 07777;
    }

    fs::path m_dir;
};

// Sets the process umask for one test and restores it afterwards.
class UmaskGuard
{
public:
    // umask() returns the previous mask while setting the new one, and the mask belongs to the
    // whole process, so the guard must live until the file under test has been created.
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST_F(FileSystemTest, CreateUniqueFileAppendsSixLettersOrDigits)
{
    std::error_code ec;
    const auto created = pfs::createUniqueFile(m_dir / "panel.kqztk_tmp", ec);
    ASSERT_TRUE(created) << ec.message();
    EXPECT_FALSE(ec);
    EXPECT_EQ(created->parent_path(), m_dir);
    const std::string name = created->filename().string();
    ASSERT_EQ(name.size(), std::string("panel.kqztk_tmp").size() + 6);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(name.rfind("panel.kqztk_tmp", 0), 0u);
    for (const char c : name.substr(name.size() - 6))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*created)));
    EXPECT_EQ(fs::file_size(*created), 0u);
}

TEST_F(FileSystemTest, CreateUniqueFileNeverReusesAName)
{
    std::set<fs::path> names;
    for (int i = 0; i < 50; ++i) {
        std::error_code ec;
        const auto created = pfs::createUniqueFile(m_dir / "a_tmp", ec);
        ASSERT_TRUE(created) << ec.message();
        EXPECT_TRUE(names.insert(*created).second);
    }
    // Counting the folder's entries also shows that the 50 calls left no extra files behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 50);
}

TEST_F(FileSystemTest, CreateUniqueFileUsesTheUmask)
{
    const UmaskGuard guard(027);
    std::error_code ec;
    const auto created = pfs::createUniqueFile(m_dir / "b_tmp", ec);
    ASSERT_TRUE(created);
    // A creation mode of 0666 under umask 027 loses group write and all rights of others, which
    // leaves 0640. A file created with 0600 would fail here.
    EXPECT_EQ(modeOf(*created), 0640u);
}

TEST_F(FileSystemTest, CreateUniqueFileFailsInAMissingFolder)
{
    std::error_code ec;
    EXPECT_FALSE(pfs::createUniqueFile(m_dir / "missing" / "c_tmp", ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST_F(FileSystemTest, CreateUniqueFileFailsBelowARegularFile)
{
    const fs::path file = makeFile("plain");
    std::error_code ec;
    EXPECT_FALSE(pfs::createUniqueFile(file / "d_tmp", ec));
    EXPECT_EQ(ec, std::errc::not_a_directory);
}

TEST_F(FileSystemTest, SetPermissionsChangesOnlyTheModeBits)
{
    const fs::path file = makeFile("perm", "content");
    std::error_code ec;
    ASSERT_TRUE(pfs::setPermissions(file, fs::perms(0604), ec)) << ec.message();
    EXPECT_EQ(modeOf(file), 0604u);
    ASSERT_TRUE(pfs::setPermissions(file, fs::perms(0400), ec));
    EXPECT_EQ(modeOf(file), 0400u);
    std::ifstream in(file);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "content");
}

TEST_F(FileSystemTest, SetPermissionsRefusesLinksAndFolders)
{
    const fs::path file = makeFile("real");
    // The mode made by makeFile depends on the umask, so it is fixed here; the check after the
    // refused call can then show that the link's target kept 0600.
    fs::permissions(file, fs::perms(0600));
    const fs::path link = m_dir / "link";
    fs::create_symlink(file, link);
    std::error_code ec;
    EXPECT_FALSE(pfs::setPermissions(link, fs::perms(0666), ec));
    // This condition is ELOOP, which open() with O_NOFOLLOW reports when the last part of the path
    // is a link.
    EXPECT_EQ(ec, std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(modeOf(file), 0600u);

    fs::create_directory(m_dir / "sub");
    EXPECT_FALSE(pfs::setPermissions(m_dir / "sub", fs::perms(0700), ec));
    EXPECT_EQ(ec, std::errc::invalid_argument);
}

TEST_F(FileSystemTest, SyncFileAcceptsOnlyRegularFiles)
{
    const fs::path file = makeFile("sync");
    std::error_code ec;
    EXPECT_TRUE(pfs::syncFile(file, ec)) << ec.message();
    EXPECT_FALSE(ec);

    const fs::path link = m_dir / "synclink";
    fs::create_symlink(file, link);
    EXPECT_FALSE(pfs::syncFile(link, ec));
    EXPECT_EQ(ec, std::errc::too_many_symbolic_link_levels);

    EXPECT_FALSE(pfs::syncFile(m_dir / "absent", ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);

    // A FIFO must be refused, not block the call.
    const fs::path fifo = m_dir / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and this one has none.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(pfs::syncFile(fifo, ec));
    EXPECT_EQ(ec, std::errc::invalid_argument);
}

TEST_F(FileSystemTest, SyncFolder)
{
    std::error_code ec;
    EXPECT_TRUE(pfs::syncFolder(m_dir, ec)) << ec.message();
    EXPECT_TRUE(pfs::syncFolder(fs::path(), ec)) << "empty path is the current folder";
    EXPECT_FALSE(pfs::syncFolder(m_dir / "absent", ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(pfs::syncFolder(makeFile("notafolder"), ec));
    EXPECT_EQ(ec, std::errc::not_a_directory);
}

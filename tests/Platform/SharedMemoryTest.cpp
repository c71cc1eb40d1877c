/*
 * Tests copying bytes out of POSIX shared memory. SharedObject creates and fills a real object,
 * and the tests read it by name through readCopy or through an open descriptor with
 * readDescriptor, checking the failure code and the bytes. The descriptor route lets a test shrink
 * the object between opening and reading.
 */
#include "Platform/SharedMemory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using Platform::SharedMemory;

namespace {

// A shared-memory object holding the given bytes, removed at the end.
class SharedObject
{
public:
    SharedObject(const std::string& suffix, const std::string& bytes)
        : m_name("/kiosk_platform_test_" + std::to_string(::getpid()) + suffix)
    {
        // O_EXCL refuses a name that already exists, and the process id in the name keeps parallel
        // runs apart.
        const int fd = ::shm_open(m_name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
        if (fd >= 0) {
            m_fd = fd;
            // A short or failed write leaves the object not ready, so a test must check ready()
            // before relying on the content.
            m_ready = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        }
    }
    ~SharedObject()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        ::shm_unlink(m_name.c_str());
    }
    bool ready() const { return m_ready; }
    const std::string& name() const { return m_name; }
    int fd() const { return m_fd; }

private:
    std::string m_name;
    int m_fd = -1;
    bool m_ready = false;
};

} // namespace

TEST(SharedMemory, NamesAndByteCounts)
{
    struct NameCase { std::string name; bool valid; };
    // One leading slash is optional and no other slash is allowed. The length limit lies between
    // 255 and 256 characters, and the last case passes its length explicitly because the string
    // would otherwise end at the NUL.
    const NameCase names[] = {
        {"/project", true}, {"project", true}, {"", false}, {"/", false}, {"/a/b", false}, {"a/b", false},
        {"/..", false}, {"..", false}, {"/.", false}, {std::string(255, 'x'), true}, {std::string(256, 'x'), false},
        {std::string("a\0b", 3), false},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(SharedMemory::isValidName(c.name), c.valid) << c.name.size() << " " << c.name.substr(0, 10);

    struct CountCase { std::string text; std::optional<std::size_t> count; };
    // The largest accepted count is 2^64 - 1, the maximum of a 64-bit size_t; a longer number must
    // give no value and not wrap around.
    const CountCase counts[] = {
        {"64", 64}, {"0", 0}, {"", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt}, {"12a", std::nullopt},
        {" 12", std::nullopt}, {"99999999999999999999999", std::nullopt}, {"18446744073709551615", 18446744073709551615ull},
    };
    for (const CountCase& c : counts)
        EXPECT_EQ(SharedMemory::parseByteCount(c.text), c.count) << c.text;
}

TEST(SharedMemory, CopiesAtMostTheObjectsBytes)
{
    const SharedObject object("_copy", "0123456789");
    ASSERT_TRUE(object.ready());
    const auto whole = SharedMemory::readCopy(object.name(), 10);
    EXPECT_EQ(whole.failure, SharedMemory::Failure::None);
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), "0123456789");
    // The name is passed without its slash and must still reach the same object.
    const auto part = SharedMemory::readCopy(object.name().substr(1), 4);
    EXPECT_EQ(std::string(part.bytes.begin(), part.bytes.end()), "0123");

    // The copy is private: later writes to the object do not reach it.
    ASSERT_EQ(::pwrite(object.fd(), "XX", 2, 0), 2);
    EXPECT_EQ(std::string(part.bytes.begin(), part.bytes.end()), "0123");

    EXPECT_EQ(SharedMemory::readCopy(object.name(), 11).failure, SharedMemory::Failure::LargerThanObject);
    EXPECT_EQ(SharedMemory::readCopy(object.name(), 0).failure, SharedMemory::Failure::BadByteCount);
    EXPECT_EQ(SharedMemory::readCopy("/kiosk_no_such_object", 4).failure, SharedMemory::Failure::CannotOpen);
    EXPECT_EQ(SharedMemory::readCopy("a/b", 4).failure, SharedMemory::Failure::BadName);
    EXPECT_TRUE(SharedMemory::readCopy(object.name(), 11).bytes.empty());
}

// A writer that shrinks the object after the size check: what is gone is a
// failure of the hand-over, never a fault in the reader.
TEST(SharedMemory, ObjectShrunkAfterTheSizeCheckFailsTheCopy)
{
    const SharedObject object("_shrunk", std::string(3 * 4096, 'k'));
    ASSERT_TRUE(object.ready());
    const int fd = ::shm_open(object.name().c_str(), O_RDONLY | O_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    // The object drops from 12288 to 100 bytes while fd stays open on it. Touching the lost pages
    // through a mapping would raise SIGBUS, so the reader has to report the loss in another way.
    ASSERT_EQ(::ftruncate(object.fd(), 100), 0);
    const auto shrunk = SharedMemory::readDescriptor(fd, 3 * 4096);
    EXPECT_EQ(shrunk.failure, SharedMemory::Failure::Shrunk);
    EXPECT_TRUE(shrunk.bytes.empty());
    // The same descriptor must deliver all 100 remaining bytes, so a read may not depend on where
    // the failed one stopped.
    const auto rest = SharedMemory::readDescriptor(fd, 100);
    EXPECT_EQ(rest.failure, SharedMemory::Failure::None);
    EXPECT_EQ(rest.bytes, std::vector<char>(100, 'k'));
    EXPECT_EQ(SharedMemory::readDescriptor(-1, 4).failure, SharedMemory::Failure::CannotRead);
    ::close(fd);
}

/*
 * Creates the folder in the constructor, writes and reads whole files as raw bytes, and deletes
 * the folder in the destructor, which is why it cannot be copied.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh private folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& stem = "kiosk_test")
    {
        // mkdtemp overwrites the six X's in place, so afterwards this string holds the real
        // folder's name.
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        // With an error code, remove_all does not throw on a file system error, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    std::filesystem::path writeFile(const std::string& name, const std::string& content) const
    {
        const std::filesystem::path file = m_path / name;
        // The unnamed stream closes at the end of this statement, before the path is returned.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return file;
    }

    static std::string readFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

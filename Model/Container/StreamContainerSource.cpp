/*
 * Offers reads at any offset of a seekable stream, checked against a size measured once at
 * construction. The stream is held by reference, so it must outlive this object, and reads move
 * its position.
 */
#include "Model/Container/StreamContainerSource.h"

StreamContainerSource::StreamContainerSource(std::istream& stream) : m_stream(stream)
{
    m_stream.clear();
    m_stream.seekg(0, std::ios::end);
    const std::streamoff end = m_stream.tellg();
    m_stream.clear();
    m_stream.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which becomes size 0.
    m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

bool StreamContainerSource::readAt(std::uint64_t offset, std::size_t count, char* out) const
{
    if (!inside(offset, count))
        return false;
    if (count == 0)
        return true;
    // A read that ran into the end leaves error flags set, and these would make the next seek and
    // read fail.
    m_stream.clear();
    m_stream.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
    m_stream.read(out, static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(m_stream.gcount()) == count;
}

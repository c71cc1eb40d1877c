/*
 * Serves container bytes from a memory block, copying them only after a range check.
 */
#include "Model/Container/MemoryContainerSource.h"

#include <cstring>

bool MemoryContainerSource::readAt(std::uint64_t offset, std::size_t count, char* out) const
{
    if (!inside(offset, count))
        return false;
    // The block may be null when its length is 0, and memcpy must not get a null pointer.
    if (count > 0)
        std::memcpy(out, m_data + offset, count);
    return true;
}

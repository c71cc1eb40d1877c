#pragma once

#include "Model/Container/ContainerSource.h"

// A container held in one memory block of known length (for example a
// project handed over in shared memory).
class MemoryContainerSource : public ContainerSource
{
public:
    MemoryContainerSource(const unsigned char* data, std::size_t length)
        : m_data(data), m_length(data ? length : 0)
    {
    }

    std::uint64_t size() const override { return m_length; }
    bool readAt(std::uint64_t offset, std::size_t count, char* out) const override;

private:
    const unsigned char* m_data;
    std::size_t m_length;
};

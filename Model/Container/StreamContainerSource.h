#pragma once

#include "Model/Container/ContainerSource.h"

#include <istream>

// A container read from a stream opened in binary mode.
class StreamContainerSource : public ContainerSource
{
public:
    explicit StreamContainerSource(std::istream& stream);

    std::uint64_t size() const override { return m_size; }
    bool readAt(std::uint64_t offset, std::size_t count, char* out) const override;

private:
    std::istream& m_stream;
    std::uint64_t m_size = 0;
};

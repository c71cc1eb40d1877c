#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of one container (a project or controller file), from a file or
// from a memory block. Reads never go past the container's end.
class ContainerSource
{
public:
    virtual ~ContainerSource() = default;

    // The container's size in bytes.
    virtual std::uint64_t size() const = 0;
    // Copies `count` bytes at `offset` into `out`; false (nothing promised in
    // `out`) when the range does not lie inside the container or the read
    // fails.
    virtual bool readAt(std::uint64_t offset, std::size_t count, char* out) const = 0;

protected:
    bool inside(std::uint64_t offset, std::size_t count) const
    {
        return offset <= size() && count <= size() - offset;
    }
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The one budget of the pixmaps a page keeps for its own speed: its static
// layers (SharedLayerPixmaps) and its decoded pictures (the scaled picture
// cache) together, tied to the screen and not to the number of widgets.
//
// Each keeper is a pool that charges the bytes it keeps and can let go of
// what it used least recently. Before a pool keeps a new pixmap it asks for
// room: the pixmaps used least recently go first, from whichever pool holds
// them, until the new one fits; the layer or picture that lost its pixmap is
// drawn or decoded again when it is next painted. A single pixmap larger
// than the budget is still kept, alone. GUI thread.
class PixmapBudget
{
public:
    class Pool
    {
    public:
        virtual ~Pool() = default;
        // The use stamp of the pixmap the pool would let go first; nothing
        // when it keeps none.
        virtual std::optional<std::uint64_t> oldestUse() const = 0;
        // Lets go of that pixmap (and releases its bytes).
        virtual void dropOldest() = 0;
    };

    static void enrol(Pool& pool);
    static void leave(Pool& pool);

    // A stamp later than every one handed out before: when a pixmap was used.
    static std::uint64_t stamp();
    // Lets go of the pixmaps used least recently, of every pool, until
    // `bytes` more fit in the budget (or nothing is left to let go).
    static void makeRoom(std::size_t bytes);
    static void charge(std::size_t bytes);
    static void release(std::size_t bytes);

    // The bytes every pool keeps together.
    static std::size_t keptBytes();
    // What they may keep: four times the pixels of the largest screen at its
    // pixel ratio, in 32 bits each, and at least 64 MiB, so that a small
    // screen still keeps a normal page's layers and pictures. Asked anew for
    // each new pixmap, so that it follows a screen plugged in or changed.
    static std::size_t budget();
    // Sets the budget in bytes; 0 goes back to the one of the screens.
    static void setBudget(std::size_t bytes);
};

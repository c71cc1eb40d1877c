#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>

class PixmapBudget;

// A keeper of pixmaps within a PixmapBudget: the books of each pixmap it
// keeps (its bytes, when it was last used, the frame that pinned it, the
// resolution it was made at), in the order of use. Admitting a pixmap makes
// room for it in the budget and charges its bytes; giving it back (the pool
// forgets it) or the budget letting go of it releases them, so that the
// budget's books always equal what its pools hold. A pool enrols in its
// budget for its lifetime. When the budget lets go of a pixmap, the pool
// is told (letGo()) with the charge, from which it finds its own pixmap and
// drops it. GUI thread.
class PixmapPool
{
public:
    explicit PixmapPool(PixmapBudget& budget);
    virtual ~PixmapPool();
    PixmapPool(const PixmapPool&) = delete;
    PixmapPool& operator=(const PixmapPool&) = delete;

    PixmapBudget& budget() const { return m_budget; }
    // The bytes this pool has been charged for, and how many pixmaps.
    std::size_t chargedBytes() const { return m_charged; }
    std::size_t chargedCount() const { return m_charges.size(); }
    // How many pixmaps it has been charged for since it was made (for tests
    // and diagnostics: a repaint that finds everything kept adds none).
    std::size_t admitted() const { return m_admitted; }
    // The bytes of the pixmaps that landed for someone waiting and were not
    // drawn yet.
    std::size_t awaitedBytes() const { return m_awaited; }

protected:
    struct Charge
    {
        std::size_t bytes = 0;
        std::uint64_t used = 0;
        std::uint64_t frame = 0;
        // The frame it was made in (0: none).
        std::uint64_t made = 0;
        double resolution = 1.0;
        // A picture that landed for someone waiting for it: pinned until it
        // is first used (or a frame of the whole view did not use it).
        bool awaited = false;
    };
    // Most recently used first.
    using Charges = std::list<Charge>;
    using Slot = Charges::iterator;

    // Makes room in the budget for `bytes` and charges them for a pixmap
    // made at `resolution` of its full one; the pixmap counts as used now.
    // An `awaited` pixmap stays until it is first used.
    Slot admit(std::size_t bytes, double resolution, bool awaited = false);
    // The pixmap was used now (and, inside a frame, pinned).
    void touch(Slot slot);
    // Nobody waits for the pixmap any more.
    void endAwaiting(Slot slot);
    // The pool forgets the pixmap: its bytes go back to the budget.
    void giveBack(Slot slot);
    // The budget let go of the pixmap charged as `charge` (its bytes are
    // back in the budget already; the charge goes after the call): the pool
    // finds its pixmap (the one whose slot holds `charge`) and drops it.
    // `lowered`: to let the frame fit, so that it is made at half its
    // resolution next time.
    virtual void letGo(const Charge& charge, bool lowered) = 0;
    // The budget let go of a pixmap (memory was freed); nothing by default.
    virtual void roomFreed() {}
    // Fewer bytes are awaited (awaitedBytes()); nothing by default.
    virtual void awaitedDrawn() {}
    // A frame of the page starts being painted (the outermost of nested
    // ones), and it has ended; nothing by default.
    virtual void frameStarted() {}
    virtual void frameEnded() {}

private:
    friend class PixmapBudget;

    // The use stamp of the pixmap the budget would let go first: the oldest
    // not pinned, or (`pinned`) the oldest pinned that can still be made
    // smaller; nothing when there is none.
    std::optional<std::uint64_t> oldest(bool pinned) const;
    // The use stamp of the pixmap the frame being painted drew last;
    // nothing when it drew none.
    std::optional<std::uint64_t> lastDrawn() const;
    // Lets go of that pixmap (`pinned`: to make it smaller); its bytes.
    std::size_t letGoOldest(bool pinned);
    // Takes the charge out of the books (it stays in its list); `byOwner`:
    // the pool's owner let go of it.
    void unbook(Slot slot, bool byOwner);
    std::optional<Slot> findOldest(bool pinned) const;
    // A frame of the whole view has been painted: nothing waits any more.
    void endAwaiting();

    PixmapBudget& m_budget;
    mutable Charges m_charges;
    std::size_t m_charged = 0;
    std::size_t m_admitted = 0;
    std::size_t m_awaited = 0;
};

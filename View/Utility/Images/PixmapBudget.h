#pragma once

#include "View/Utility/Images/ScaledPixmapRef.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

class PixmapPool;

// The one budget of the pixmaps a page keeps for its own speed: its static
// layers (SharedLayerPixmaps) and its decoded pictures (the scaled picture
// cache) together, tied to the screen and not to the number of widgets.
//
// The program owns one and installs it (install()); a test makes its own, so
// that it starts from empty books. The budget owns its pools, one of each
// kind, made when first asked for (pool<P>()): each is a PixmapPool, which
// charges the bytes of a pixmap when it keeps it and gives them back when it
// lets go of it. Before a pool keeps a new pixmap it asks for room: the
// pixmaps used least recently go first, from whichever pool holds them,
// until the new one fits; what lost its pixmap is drawn or decoded again
// when it is next painted.
//
// Never what the screen shows: while a frame is painted (Frame), the
// pixmaps it uses are pinned, so that what one repaint draws is never let
// go to make room for what the same repaint draws next; once it is painted
// they stay pinned until a frame of the whole view has been painted again
// (what a partial repaint did not cover still shows). A picture that
// landed for someone waiting for it is pinned until it is first drawn. A
// picture used only to draw a layer (Baking) is not pinned: the layer holds
// its pixels, and it goes first. A frame lets go of nothing but to make
// room for what it adds. When the pixmaps one frame draws do not fit
// together, the budget lowers the resolution of what the frame drew first
// (what lies lowest, mostly covered by what is drawn after it): it lets go
// of that pixmap, already painted, tells its owner to make it at half its
// resolution next time (down to an eighth of each side) and keeps room for
// it; the view paints the frame again at once, before it shows, until
// nothing more was lowered (at most kPasses times). It does so as the frame
// adds a pixmap, and again when the frame ends, so that a pixmap added
// before the frame drew what lies above it (nothing of the frame's to
// lower yet) is lowered as surely as one added last: what the frame shows
// does not depend on the order its pictures landed in. What is drawn last,
// on top, keeps its full resolution; a pixmap that does not fit even so is
// kept. GUI thread.
class PixmapBudget
{
public:
    // What a budget of no bytes set is sized from: the screens alone, or the
    // screens and the machine's memory (the program's).
    enum class Sizing { Screens, Machine };

    // 0: the screens' budget (budget()).
    explicit PixmapBudget(std::size_t bytes = 0);
    // No bytes set: sized as `sizing` says.
    explicit PixmapBudget(Sizing sizing);
    ~PixmapBudget();
    PixmapBudget(const PixmapBudget&) = delete;
    PixmapBudget& operator=(const PixmapBudget&) = delete;

    // The installed budget, or the one the program keeps for code that runs
    // with none installed (a tool, a test that does not care).
    static PixmapBudget& current();
    // Installs a budget (not owned) for every later call of current();
    // nullptr goes back to the default one.
    static void install(PixmapBudget* budget);

    // The budget's pool of kind P (constructed from the budget), made on
    // first ask and destroyed with the budget.
    template <class P>
    P& pool()
    {
        std::unique_ptr<PixmapPool>& owned = m_owned[std::type_index(typeid(P))];
        if (!owned)
            owned = std::make_unique<P>(*this);
        return static_cast<P&>(*owned);
    }

    // The bytes every pool keeps together, as charged.
    std::size_t keptBytes() const { return m_kept; }
    // What they may keep: four times the pixels of the largest screen at its
    // pixel ratio, in 32 bits each, and at least 64 MiB, so that a small
    // screen still keeps a normal page's layers and pictures; sized from the
    // machine, that or the machine's share (machineShare()), whichever is
    // larger; or the bytes set. Asked anew for each new pixmap, so that it
    // follows a screen plugged in or changed.
    std::size_t budget() const;
    // The share of the machine's memory a budget sized from the machine
    // keeps at most: a sixteenth of the physical memory, at most 1 GiB;
    // under a limit of the address space (RLIMIT_AS), a thirty-second of
    // the limit when that is less, so that the pixmaps leave the rest of the
    // address space to what everything else allocates. 0 for no memory
    // known.
    static std::size_t machineShare(std::uint64_t physicalBytes, std::uint64_t addressSpaceLimit);
    // The same for this machine and process.
    static std::size_t machineShare();
    // Sets the budget in bytes (0: the screens').
    void setBudget(std::size_t bytes) { m_budget = bytes; }

    // A frame of the page being painted: from its start to its end, the
    // pixmaps used are pinned. Frames nest (a paint inside a paint). A
    // frame of the whole view (`whole`) ends the pins of the frames before
    // it once it is painted: what it did not draw shows no more.
    class Frame
    {
    public:
        explicit Frame(PixmapBudget& budget, bool whole = false);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        PixmapBudget& m_budget;
        bool m_whole;
    };
    // Drawing into a layer: the pictures used meanwhile are not pinned, and
    // the pictures asked for that are still being decoded are gathered
    // (the layer waits for them and is drawn again when they land).
    class Baking
    {
    public:
        explicit Baking(PixmapBudget& budget);
        ~Baking();
        Baking(const Baking&) = delete;
        Baking& operator=(const Baking&) = delete;

        // The pending pictures the drawing asked for.
        std::vector<ScaledPixmapRef> takeWaits() { return std::move(m_waits); }

    private:
        friend class PixmapBudget;
        PixmapBudget& m_budget;
        Baking* const m_outer;
        std::vector<ScaledPixmapRef> m_waits;
    };
    bool isBaking() const { return m_baking != nullptr; }
    bool isInFrame() const { return m_frames > 0; }
    // A picture asked for while baking is still being decoded: the layer
    // being drawn waits for it.
    void noteWait(const ScaledPixmapRef& picture);

    // Whether a pixmap of the frame being painted (or of the last one) was
    // made smaller to let the frame fit: the frame is painted again.
    bool lowered() const { return m_lowered; }
    // How many times the frame is painted at most.
    static constexpr int kPasses = 4;

    // How often the budget let go of a pixmap (or a pool of one): memory
    // was freed (for whoever waits for memory).
    std::uint64_t letGoCount() const { return m_letGo; }

    // The lowest share of full resolution a pixmap is lowered to: an eighth
    // of each side.
    static constexpr double lowestResolution = 1.0 / 8;

private:
    friend class PixmapPool;

    // A stamp later than every one handed out before: when a pixmap was used.
    std::uint64_t stamp() { return ++m_clock; }
    // Whether a pixmap used at `frame` shows (or is being drawn): pinned.
    bool isPinned(std::uint64_t frame) const
    {
        return frame != 0 && ((m_frames > 0 && frame == m_frame) || (m_shownSince != 0 && frame >= m_shownSince));
    }
    // Whether a pixmap used at `frame` and made at `made` may be made
    // smaller: one the frame being painted has drawn; in a frame of part of
    // the view, only one it made (what it repaints around a change keeps the
    // resolution it shows at).
    bool isLowerable(std::uint64_t frame, std::uint64_t made) const
    {
        return m_frames > 0 && frame == m_frame && (m_frameWhole || made == m_frame);
    }
    // The frame being painted, or 0.
    std::uint64_t currentFrame() const { return m_frames > 0 ? m_frame : 0; }
    // The frame a use now pins, or 0 outside a frame or while baking.
    std::uint64_t pinningFrame() const { return m_frames > 0 && !m_baking ? m_frame : 0; }
    // The pool holding the pixmap the budget would let go of first: the
    // one used least recently that does not show, or (`lowerable`) the one
    // the frame drew first that can still be made smaller; null for none.
    PixmapPool* oldestPool(bool lowerable) const;
    // Lets go of that pool's pixmap to make it smaller, keeping room for it
    // at its lower resolution; its bytes.
    std::size_t lowerOldest(PixmapPool& pool);
    // Lets go of the pixmaps used least recently, of every pool, until
    // `bytes` more fit (or nothing that may go is left), never more than
    // `bytes` beyond what the frame let go of itself.
    void makeRoom(std::size_t bytes);
    // At the end of a frame: lowers what it drew first (in a frame of part
    // of the view, of what it made) until what it keeps fits (or nothing
    // more can be made smaller), never what it drew last.
    void lowerToFit();
    // Lets go of what does not show, least recently used first, until the
    // books are within the budget (or nothing that may go is left).
    void trim();
    void charge(std::size_t bytes) { m_kept += bytes; }
    // `byOwner`: its owner let go of the pixmap (not the budget), which in
    // a frame is room for what the frame makes next.
    void release(std::size_t bytes, bool byOwner);
    void enrol(PixmapPool& pool);
    void leave(PixmapPool& pool);

    std::vector<PixmapPool*> m_pools;
    std::map<std::type_index, std::unique_ptr<PixmapPool>> m_owned;
    std::size_t m_kept = 0;
    std::size_t m_budget = 0;
    // The machine's share, for a budget sized from the machine (0: none).
    std::size_t m_machineShare = 0;
    std::uint64_t m_clock = 0;
    std::uint64_t m_frame = 0;
    // The first frame whose pixmaps still show (0: none is known to).
    std::uint64_t m_shownSince = 0;
    int m_frames = 0;
    // The frame being painted covers the whole view.
    bool m_frameWhole = false;
    Baking* m_baking = nullptr;
    std::uint64_t m_letGo = 0;
    // The bytes the pixmaps lowered in this frame take when made again.
    std::size_t m_reserved = 0;
    // What the owners let go of in this frame, not made use of yet.
    std::size_t m_credit = 0;
    bool m_lowered = false;
};

#pragma once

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
// Never what the current frame draws: while a frame is painted (Frame), the
// pixmaps it has used are pinned, so that what one repaint draws is never
// let go to make room for what the same repaint draws next. A picture used
// only to draw a layer (Baking) is not pinned: the layer holds its pixels.
// When the pixmaps one frame draws do not fit together, the budget lowers
// the resolution of what the frame drew first (what lies lowest, mostly
// covered by what is drawn after it): it lets go of that pixmap, already
// painted, tells its owner to make it at half its resolution next time (down
// to an eighth of each side) and keeps room for it. The next frame makes it
// anew, smaller, once; from then on every repaint finds everything kept,
// and what is drawn last, on top, keeps its full resolution. A pixmap that
// does not fit even so is kept. GUI thread.
class PixmapBudget
{
public:
    // 0: the screens' budget (budget()).
    explicit PixmapBudget(std::size_t bytes = 0);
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
    // screen still keeps a normal page's layers and pictures; or the bytes
    // set. Asked anew for each new pixmap, so that it follows a screen
    // plugged in or changed.
    std::size_t budget() const;
    // Sets the budget in bytes (0: the screens').
    void setBudget(std::size_t bytes) { m_budget = bytes; }

    // A frame of the page being painted: from its start to its end, the
    // pixmaps used are pinned. Frames nest (a paint inside a paint).
    class Frame
    {
    public:
        explicit Frame(PixmapBudget& budget);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        PixmapBudget& m_budget;
    };
    // Drawing into a layer: the pictures used meanwhile are not pinned.
    class Baking
    {
    public:
        explicit Baking(PixmapBudget& budget);
        ~Baking();
        Baking(const Baking&) = delete;
        Baking& operator=(const Baking&) = delete;

    private:
        PixmapBudget& m_budget;
    };
    bool isBaking() const { return m_baking > 0; }

    // Whether a pixmap of the frame being painted (or of the last one) was
    // made smaller to let the frame fit: a repaint lets the page settle.
    bool lowered() const { return m_lowered; }

    // The lowest share of full resolution a pixmap is lowered to: an eighth
    // of each side.
    static constexpr double lowestResolution = 1.0 / 8;

private:
    friend class PixmapPool;

    // A stamp later than every one handed out before: when a pixmap was used.
    std::uint64_t stamp() { return ++m_clock; }
    // Whether a pixmap used at `frame` is pinned.
    bool isPinned(std::uint64_t frame) const { return m_frames > 0 && frame == m_frame; }
    // The frame a use now pins, or 0 outside a frame or while baking.
    std::uint64_t pinningFrame() const { return m_frames > 0 && m_baking == 0 ? m_frame : 0; }
    // Lets go of the pixmaps used least recently, of every pool, until
    // `bytes` more fit (or nothing that may go is left).
    void makeRoom(std::size_t bytes);
    void charge(std::size_t bytes) { m_kept += bytes; }
    void release(std::size_t bytes);
    void enrol(PixmapPool& pool);
    void leave(PixmapPool& pool);

    std::vector<PixmapPool*> m_pools;
    std::map<std::type_index, std::unique_ptr<PixmapPool>> m_owned;
    std::size_t m_kept = 0;
    std::size_t m_budget = 0;
    std::uint64_t m_clock = 0;
    std::uint64_t m_frame = 0;
    int m_frames = 0;
    int m_baking = 0;
    // The bytes the pixmaps lowered in this frame take when made again.
    std::size_t m_reserved = 0;
    bool m_lowered = false;
};

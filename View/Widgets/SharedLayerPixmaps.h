#pragma once

#include "View/Utility/Images/PixmapPool.h"

#include <QImage>
#include <QPixmap>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// The pixmaps of static layers: one for all layers that came out the same
// pixel for pixel, and all of them together within a budget tied to the
// screen.
//
// A page of many widgets of one look (a bank of meters with the same scale
// and size) then keeps one copy of their layer instead of one each, and a
// frame that copies it for every one of them reads the same few kilobytes,
// which stay in the processor's cache, instead of a different copy per
// widget. A drawing is looked up by a hash of its pixels and compared in
// full, once, when it is drawn; a pixmap is let go as soon as no layer holds
// it.
//
// A layer is at most what the screen shows of its widget, but a page may
// hold any number of large widgets, each of its own look: the pixmaps kept
// together, with the page's decoded pictures, never pass one budget (a few
// screens' worth of pixels, PixmapBudget), whose pool this is. A new drawing
// that would pass it lets go of the layers and pictures used least recently
// first, never of one the frame being painted has drawn; the layers that
// held them draw anew when they are next painted. A page whose layers fit
// keeps every one. GUI thread.
class SharedLayerPixmaps : public PixmapPool
{
    struct Entry;

public:
    explicit SharedLayerPixmaps(PixmapBudget& budget);
    ~SharedLayerPixmaps() override;

    // The pool of the current budget (PixmapBudget::current()).
    static SharedLayerPixmaps& current();

    // A layer's hold on a kept pixmap. The pixmap stays until the last hold
    // on it is let go, or until the budget takes it back (then pixmap() is
    // null and isKept() false: the layer draws anew). A hold outliving its
    // pool holds nothing.
    class Hold
    {
    public:
        Hold() = default;
        Hold(const Hold& other) = default;
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(const Hold& other);
        Hold& operator=(Hold&& other) noexcept;
        ~Hold();

        bool isKept() const;
        // The pixmap; null when nothing is held or the budget took it back.
        const QPixmap& pixmap() const;
        // The pixmap was just painted: the budget takes it back last, and
        // not in the frame being painted.
        void use() const;
        // The budget took it back to let a frame fit: the layer is drawn
        // again at half its resolution.
        bool wasLowered() const;

    private:
        friend class SharedLayerPixmaps;
        void release();

        std::shared_ptr<Entry> m_entry;
    };

    // A hold on the pixmap of `image`, drawn at `resolution` of its full
    // one while waiting for the pictures `waits` (identities, in any order):
    // the one made earlier from an equal image (the same size, format,
    // pixel ratio and pixels) waiting for the same pictures, or a new one,
    // for which the pixmaps used least recently are let go as far as the
    // budget needs. A drawing waiting for pictures shares only with equal
    // drawings waiting for the same ones: each other layer is drawn anew,
    // into a pixmap of its own, when its pictures land, so that the first
    // frame already makes room for all of them.
    Hold pixmapOf(QImage image, double resolution = 1.0, std::vector<const void*> waits = {});
    // How many different drawings are kept, and the bytes of their pixmaps.
    std::size_t kept() const { return m_byHash.size(); }
    std::size_t keptBytes() const;

private:
    // Lets go of the entry's pixmap and forgets it; its bytes go back to the
    // budget unless the budget let go of it itself.
    void drop(Entry& entry, bool giveBackSlot);
    void letGo(const Charge& charge, bool lowered) override;

    std::unordered_multimap<std::size_t, Entry*> m_byHash;
};

#pragma once

#include <QImage>
#include <QPixmap>

#include <cstddef>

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
// screens' worth of pixels, PixmapBudget). A new drawing that would pass it
// lets go of the layers and pictures used least recently first; the layers
// that held them draw anew when they are next painted. A page whose layers
// fit keeps every one. GUI thread.
class SharedLayerPixmaps
{
    struct Entry;
    struct Pool;

public:
    // A layer's hold on a kept pixmap. The pixmap stays until the last hold
    // on it is let go, or until the budget takes it back (then pixmap() is
    // null and isKept() false: the layer draws anew).
    class Hold
    {
    public:
        Hold() = default;
        Hold(const Hold& other);
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold other) noexcept;
        ~Hold();

        bool isKept() const;
        // The pixmap; null when nothing is held or the budget took it back.
        const QPixmap& pixmap() const;
        // The pixmap was just painted: the budget takes it back last.
        void use() const;

    private:
        friend class SharedLayerPixmaps;
        void release();

        Entry* m_entry = nullptr;
    };

    // A hold on the pixmap of `image`: the one made earlier from an equal
    // image (the same size, format, pixel ratio and pixels), or a new one,
    // for which the pixmaps used least recently are let go as far as the
    // budget needs.
    static Hold pixmapOf(QImage image);
    // How many different drawings are kept, and their bytes.
    static std::size_t kept();
    static std::size_t keptBytes();
    // The bytes the kept pixmaps and the decoded pictures may take together
    // (PixmapBudget::budget()). A single drawing larger than that (a layer of
    // a device larger than the screen) is still kept, alone.
    static std::size_t budget();
    // Sets the shared budget in bytes; 0 goes back to the one of the screens.
    static void setBudget(std::size_t bytes);

private:
    static Pool& pool();
    // Lets go of the entry's pixmap; the entry itself goes with its last hold.
    static void drop(Entry& entry);
};

#pragma once

#include <QImage>
#include <QPixmap>

#include <cstddef>

// The pixmaps of static layers, one for all layers that came out the same
// pixel for pixel.
//
// A page of many widgets of one look (a bank of meters with the same scale
// and size) then keeps one copy of their layer instead of one each, and a
// frame that copies it for every one of them reads the same few kilobytes,
// which stay in the processor's cache, instead of a different copy per
// widget. A drawing is looked up by a hash of its pixels and compared in
// full, once, when it is drawn; a pixmap no layer holds any more is let go
// once the pool has doubled since it last looked. GUI thread.
class SharedLayerPixmaps
{
public:
    // The pixmap of `image`: the one made earlier from an equal image (the
    // same size, format, pixel ratio and pixels), or a new one.
    static QPixmap pixmapOf(QImage image);
    // How many different drawings are kept (for tests).
    static std::size_t kept();
};

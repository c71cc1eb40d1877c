#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <vector>

// The cells of a fixed grid over a view's viewport that a frame's changed
// rectangles touch, handed over as a region of few rectangles: each row's
// runs of touched cells, and rows whose runs are the same joined into one
// band. What a repaint of such a region costs follows the area changed, not
// the number of rectangles that changed it. GUI thread.
class RepaintGrid
{
public:
    // `cell` pixels a side (at least 1).
    explicit RepaintGrid(int cell);

    // Starts a frame over an area of `size` (the viewport), no cell touched.
    void reset(const QSize& size);
    // Touches every cell `rect` reaches (viewport pixels); the part outside
    // the area is left out.
    void add(const QRect& rect);
    // The touched cells as a region, cut to the area.
    QRegion region() const;

private:
    const int m_cell;
    QSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_touched;
    // The rows that hold a touched cell, first and past the last.
    int m_firstRow = 0;
    int m_endRow = 0;
};

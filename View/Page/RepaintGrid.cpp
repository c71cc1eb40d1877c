/*
 * Marks a frame's changed rectangles in a row-major array of one byte per cell and reads the marks
 * back as rectangles. A frame runs from reset(), which sizes and clears the array, through any
 * number of add() calls to region(), which changes nothing. The row range that add() keeps up to
 * date spares region() the untouched rows above and below.
 */
#include "View/Page/RepaintGrid.h"

#include <algorithm>
#include <utility>

RepaintGrid::RepaintGrid(int cell)
    : m_cell(std::max(1, cell))
{
}

void RepaintGrid::reset(const QSize& size)
{
    m_size = size.expandedTo(QSize(0, 0));
    // Rounded up, so that a partial cell at the edge counts: a width of 130 with cells of 64 gives
    // (130 + 63) / 64 = 3 columns, the last one 2 pixels wide.
    m_columns = (m_size.width() + m_cell - 1) / m_cell;
    m_rows = (m_size.height() + m_cell - 1) / m_cell;
    m_touched.assign(std::size_t(m_columns) * std::size_t(m_rows), 0);
    // An empty range, first row past the end: the first add() narrows it through min and max, and
    // without one region() loops over nothing.
    m_firstRow = m_rows;
    m_endRow = 0;
}

void RepaintGrid::add(const QRect& rect)
{
    // The cut keeps the indexes below within the array. QRect's right() and bottom() are the last
    // pixels inside, so a rectangle at x 60, 10 wide, ends at 69 and touches columns 0 and 1 of 64
    // pixels.
    const QRect inside = rect & QRect(QPoint(0, 0), m_size);
    if (inside.isEmpty())
        return;
    const int left = inside.left() / m_cell;
    const int right = inside.right() / m_cell;
    const int top = inside.top() / m_cell;
    const int bottom = inside.bottom() / m_cell;
    for (int row = top; row <= bottom; ++row)
        std::fill_n(m_touched.begin() + std::ptrdiff_t(row) * m_columns + left, right - left + 1, std::uint8_t(1));
    m_firstRow = std::min(m_firstRow, top);
    m_endRow = std::max(m_endRow, bottom + 1);
}

QRegion RepaintGrid::region() const
{
    const QRect area(QPoint(0, 0), m_size);
    QRegion region;
    // The runs of the band being gathered, as first and past-the-last
    // column, and the rows it spans.
    std::vector<std::pair<int, int>> band;
    std::vector<std::pair<int, int>> runs;
    int bandTop = m_firstRow;
    const auto closeBand = [&](int endRow) {
        // Runs are appended in bands from top to bottom, each from left to
        // right: the region appends them without merging.
        for (const auto& [first, end] : band)
            region += QRect(first * m_cell, bandTop * m_cell, (end - first) * m_cell, (endRow - bandTop) * m_cell) & area;
    };
    for (int row = m_firstRow; row < m_endRow; ++row) {
        runs.clear();
        const std::uint8_t* cells = m_touched.data() + std::ptrdiff_t(row) * m_columns;
        for (int column = 0; column < m_columns;) {
            if (!cells[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < m_columns && cells[column])
                ++column;
            runs.emplace_back(first, column);
        }
        // A row without touched cells differs too, so it closes the band above it and leaves an
        // empty one that adds nothing.
        if (runs != band) {
            closeBand(row);
            band.swap(runs);
            bandTop = row;
        }
    }
    // The last band has no differing row after it to close it.
    closeBand(m_endRow);
    return region;
}

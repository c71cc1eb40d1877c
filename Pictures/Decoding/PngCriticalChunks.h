#pragma once

#include <QByteArray>

namespace Pictures {

// The PNG with only the chunks its pixels need: IHDR (first), PLTE, tRNS,
// IDAT and IEND, in their order, up to IEND; every other chunk (text,
// compressed text, colour profiles, animation frames...) is left out
// unread, so that no decoder ever inflates it. Each length is checked
// against what is left. Empty for bytes that are no PNG, whose first chunk
// is no IHDR, whose chunks run past the end, or that end before IEND.
QByteArray criticalChunksOf(const QByteArray& png);

} // namespace Pictures

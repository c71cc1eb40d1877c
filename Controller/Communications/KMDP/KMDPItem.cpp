/*
 * Stores elements as separate byte copies, so the source buffer may be reused once addElement()
 * returns.
 */
#include "Controller/Communications/KMDP/KMDPItem.h"

namespace TRLN_Communications {
namespace KMDP {

KMDPItem::KMDPItem(std::uint32_t id, std::int32_t typeIndex, std::size_t elementSize)
    : id(id), typeIndex(typeIndex), elementSize(static_cast<std::uint32_t>(elementSize))
{
}

void KMDPItem::addElement(const std::uint8_t* data)
{
    // The caller guarantees elementSize readable bytes at data.
    elements.emplace_back(data, data + elementSize);
}

} // namespace KMDP
} // namespace TRLN_Communications

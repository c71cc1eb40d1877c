/*
 * Compares two rows by their number and all nine texts.
 */
#include "Controller/Communications/ReceiveData/ZKListData.h"

#include <tuple>

namespace TRLN_Communications {

namespace {

auto fields(const ZKListData& row)
{
    // The tuple holds references into the row, not copies, so it must not outlive the row.
    return std::tie(row.getName(), row.getMobile(), row.getWork(), row.getHome(), row.getDefaultText(),
                    row.getNumber(), row.getType(), row.getTime(), row.getDuration());
}

} // namespace

bool ZKListData::operator==(const ZKListData& other) const
{
    return m_index == other.m_index && fields(*this) == fields(other);
}

} // namespace TRLN_Communications

/*
 * Resets reported parameters by assigning a default-constructed object, which covers fields added
 * later.
 */
#include "Controller/Communications/Discovery/UDP_Vesper_Param.h"

namespace TRLN_Communications {

UDP_Vesper_Param::~UDP_Vesper_Param() = default;

void UDP_Vesper_Param::clear()
{
    *this = UDP_Vesper_Param();
}

} // namespace TRLN_Communications

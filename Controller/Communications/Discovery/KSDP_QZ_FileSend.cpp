/*
 * Resets the record by assigning a default-constructed one, which covers every field.
 */
#include "Controller/Communications/Discovery/KSDP_QZ_FileSend.h"

namespace TRLN_Communications {

KSDP_QZ_FileSend::~KSDP_QZ_FileSend() = default;

void KSDP_QZ_FileSend::clear()
{
    *this = KSDP_QZ_FileSend();
}

} // namespace TRLN_Communications

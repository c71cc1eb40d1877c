/*
 * Collects records in call order and holds a share of each non-null image until the batch goes.
 */
#include "Controller/Communications/KXC/KxcNotifications.h"

namespace TRLN_Communications {

void KxcNotifications::add(std::unique_ptr<ReceiveData> record)
{
    records_.push_back(std::move(record));
}

void KxcNotifications::keep(Image image)
{
    if (image)
        images_.push_back(std::move(image));
}

} // namespace TRLN_Communications

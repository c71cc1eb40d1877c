#include "View/Utility/Images/ScaledPixmapRef.h"

void ScaledPixmapRef::whenLanded(const PictureWaiter& waiter) const
{
    if (isPending())
        m_holding->picture().addWaiter(waiter.m_landed);
}

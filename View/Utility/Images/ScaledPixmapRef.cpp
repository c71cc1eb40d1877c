/*
 * Passes the waiter to the shared picture; an empty reference ignores it.
 */
#include "View/Utility/Images/ScaledPixmapRef.h"

void ScaledPixmapRef::whenLanded(const PictureWaiter& waiter) const
{
    if (m_holding)
        m_holding->picture().addWaiter(waiter);
}

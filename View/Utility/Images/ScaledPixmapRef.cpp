#include "View/Utility/Images/ScaledPixmapRef.h"

ScaledPixmapRef::Lease::Lease(std::unique_ptr<QPixmapObject> object, std::function<void(const Lease*)> onLastRelease)
    : m_object(std::move(object)), m_onLastRelease(std::move(onLastRelease))
{
}

ScaledPixmapRef::Lease::~Lease()
{
    m_object.reset();
    if (m_onLastRelease)
        m_onLastRelease(this);
}

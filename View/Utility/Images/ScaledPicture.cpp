/*
 * Takes a picture from pending to landed or dropped; tellWaiters() is a separate call.
 */
#include "View/Utility/Images/ScaledPicture.h"

#include "View/Utility/Images/PictureWaiter.h"

// The object exists from the start: without one the picture counts as dropped, not pending.
ScaledPicture::ScaledPicture() : m_object(std::make_unique<QPixmapObject>(QPixmap())) {}

ScaledPicture::~ScaledPicture() = default;

void ScaledPicture::land(const QPixmap& pixmap)
{
    // After drop() no object is left, so a late landing keeps the references null.
    if (m_object)
        m_object->setPixmap(pixmap);
    m_pending = false;
}

void ScaledPicture::drop(bool lowered)
{
    m_object.reset();
    m_pending = false;
    m_lowered = lowered;
}

void ScaledPicture::addWaiter(const PictureWaiter& waiter)
{
    if (isPending())
        connect(this, &ScaledPicture::landed, &waiter, &PictureWaiter::tell, Qt::UniqueConnection);
}

void ScaledPicture::tellWaiters()
{
    Q_EMIT landed();
    disconnect(this, &ScaledPicture::landed, nullptr, nullptr);
}

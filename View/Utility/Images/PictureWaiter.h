#pragma once

#include <QObject>

#include <functional>

// What shows pictures and waits for one being decoded: told when a picture
// it asked for has landed (or turned out missing), so that it repaints. The
// picture's signal (ScaledPicture::landed) is connected to it, once however
// often it asks, with the waiter as the receiving object: Qt disconnects a
// waiter destroyed, so that a picture landing after it is gone tells
// nobody. GUI thread.
class PictureWaiter : public QObject
{
    Q_OBJECT

public:
    // `landed` runs each time a picture it waited for has landed.
    explicit PictureWaiter(std::function<void()> landed) : m_landed(std::move(landed)) {}
    PictureWaiter(const PictureWaiter&) = delete;
    PictureWaiter& operator=(const PictureWaiter&) = delete;

private:
    friend class ScaledPicture;
    void tell() const { m_landed(); }

    const std::function<void()> m_landed;
};

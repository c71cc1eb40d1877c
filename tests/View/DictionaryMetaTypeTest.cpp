/*
 * Checks that DictionaryType is known to Qt's meta-type system, so that it fits in a QVariant and
 * can cross threads in a queued signal. Sender emits from a worker thread, and Receiver stores
 * what arrives once the test thread processes its events.
 */
#include "View/Widgets/DictionaryMetaType.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>

namespace {

// Emits a dictionary from a worker thread; the receiver gets it by a queued
// connection, which only works for registered types.
class Sender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void sent(DictionaryType properties);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    DictionaryType received;
    int calls = 0;
public Q_SLOTS:
    void receive(DictionaryType properties)
    {
        received = properties;
        ++calls;
    }
};

TEST(DictionaryMetaType, RegisteredUnderItsName)
{
    const int id = DictionaryMetaType::registerType();
    EXPECT_EQ(DictionaryMetaType::registerType(), id);
    // Looking the type up by name must give the same id as registering it.
    EXPECT_EQ(QMetaType::type("DictionaryType"), id);

    DictionaryType properties;
    properties.set(3, 0, std::string("value"));
    const QVariant variant = QVariant::fromValue(properties);
    EXPECT_EQ(variant.userType(), id);
    EXPECT_EQ(anyCastStringOrEmpty(variant.value<DictionaryType>().get(3)), "value");
}

TEST(DictionaryMetaType, QueuedCallsCarryACopy)
{
    // The suite's application object delivers the queued call.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    DictionaryMetaType::registerType();

    Sender sender;
    Receiver receiver;
    QObject::connect(&sender, &Sender::sent, &receiver, &Receiver::receive, Qt::QueuedConnection);

    QThread* worker = QThread::create([&sender] {
        DictionaryType properties;
        properties.set(7, 2, 42);
        Q_EMIT sender.sent(properties);
    });
    worker->start();
    // Blocks this thread until the worker ends, so its local dictionary is gone before
    // processEvents() delivers the call; the values checked below can only come from a copy.
    worker->wait();
    delete worker;
    QCoreApplication::processEvents();

    ASSERT_EQ(receiver.calls, 1);
    // Setting index 2 alone makes the count 3, for indexes 0 to 2.
    EXPECT_EQ(receiver.received.valueCount(7), 3u);
    EXPECT_EQ(anyCastIntOrZero(receiver.received.get(7, 2)), 42);
}

} // namespace

#include "DictionaryMetaTypeTest.moc"

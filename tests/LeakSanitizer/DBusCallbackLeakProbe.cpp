// Shows what LeakSanitizer reports, with scripts/lsan.supp, about memory our
// code loses while the D-Bus library calls it. The suppressions drop the
// read buffer the library keeps to process exit by the library's own
// function; a block our code allocates and loses in a call from the library
// (here the free function of a message's data slot, which the library calls
// as the message ends) must still be reported, though the library is on its
// allocation stack.
//
//   leak    the free function allocates a block of 4242 bytes and loses it;
//   clean   the free function loses nothing.
//
// Usage: dbus_callback_leak_probe leak|clean. No bus is involved: the
// message is made and ended in the process. Prints "data ended" from the
// free function.
#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kLostBytes = 4242;

// Where the lost block passes, so that the compiler keeps its allocation.
void* volatile g_lastBlock = nullptr;

struct SlotData
{
    bool loses = false;
    bool ended = false;
};

// The data slot's free function; in the leak mode, loses a block.
void endSlotData(void* pointer)
{
    auto* data = static_cast<SlotData*>(pointer);
    if (data->loses) {
        char* block = new char[kLostBytes];
        std::memset(block, 0x5a, kLostBytes);
        g_lastBlock = block;
        g_lastBlock = nullptr;
    }
    data->ended = true;
    std::fprintf(stderr, "data ended\n");
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    SlotData data;
    data.loses = std::strcmp(mode, "leak") == 0;
    if (!data.loses && std::strcmp(mode, "clean") != 0) {
        std::fprintf(stderr, "usage: dbus_callback_leak_probe leak|clean\n");
        return 2;
    }
    dbus_int32_t slot = -1;
    if (!dbus_message_allocate_data_slot(&slot)) {
        std::fprintf(stderr, "no data slot\n");
        return 1;
    }
    DBusMessage* message = dbus_message_new_signal("/probe", "probe.Leak", "Ended");
    if (message == nullptr || !dbus_message_set_data(message, slot, &data, endSlotData)) {
        std::fprintf(stderr, "no message\n");
        return 1;
    }
    dbus_message_unref(message);
    dbus_message_free_data_slot(&slot);
    return data.ended ? 0 : 1;
}

#pragma once

#include <cstdint>
#include <string>

namespace devsim {

// The simulator's TCP server socket on a loopback address.
class ListenSocket {
public:
    ListenSocket() = default;
    ListenSocket(const ListenSocket&) = delete;
    ListenSocket& operator=(const ListenSocket&) = delete;
    ~ListenSocket();

    // Binds `address`:`port` (0 = any free port). With `listen` false the
    // port is held but connection attempts are refused.
    bool open(const std::string& address, std::uint16_t port, bool listen, std::string& error);
    void close();

    int fd() const;
    bool listening() const;
    std::uint16_t port() const;

private:
    bool bindTo(const std::string& address, std::uint16_t port, std::string& error);
    bool fail(const std::string& what, std::string& error);

    int fd_ = -1;
    bool listening_ = false;
    std::uint16_t port_ = 0;
};

} // namespace devsim

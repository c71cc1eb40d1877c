#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

// Decides every access-code attempt: the screen-unlock code and the
// administrator and power-user codes asked for when a file is opened, when
// full screen or the file is left and before the setup. The entered code
// must equal the stored one (so an empty code passes only where no code is
// stored). After kFailuresBeforeLockout wrong codes in a row, on whatever
// road, every attempt is refused for kLockout, whatever it enters; the next
// wrong codes count afresh after that. Codes are compared in constant time
// for their length and are never kept or logged.
class UnlockGuard
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kFailuresBeforeLockout = 5;
    static constexpr std::chrono::seconds kLockout{30};

    explicit UnlockGuard(Clock clock = [] { return std::chrono::steady_clock::now(); });

    // True when the attempt passes; false for a wrong code and for any code
    // while attempts are refused.
    bool attempt(const std::string& storedCode, const std::string& enteredCode);
    bool isLockedOut() const;
    // How long attempts are still refused, in whole seconds rounded up;
    // zero when they are taken.
    std::chrono::seconds waitLeft() const;
    void setClock(Clock clock);

private:
    mutable std::mutex m_lock;
    Clock m_clock;
    int m_failures = 0;
    std::chrono::steady_clock::time_point m_refusedUntil{};
};

#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

// Decides screen-unlock attempts: the entered code must equal the stored one
// (so an empty code unlocks only a lock without a code). After
// kFailuresBeforeLockout wrong codes in a row every attempt is refused for
// kLockout, whatever it enters; the next wrong codes count afresh after
// that. Codes are compared in constant time for their length and are never
// kept or logged.
class UnlockGuard
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kFailuresBeforeLockout = 5;
    static constexpr std::chrono::seconds kLockout{30};

    explicit UnlockGuard(Clock clock = [] { return std::chrono::steady_clock::now(); });

    // True when the attempt unlocks.
    bool attempt(const std::string& storedCode, const std::string& enteredCode);
    bool isLockedOut() const;
    void setClock(Clock clock);

    // Equality that takes the same time whatever position differs.
    static bool equalInConstantTime(const std::string& left, const std::string& right);

private:
    mutable std::mutex m_lock;
    Clock m_clock;
    int m_failures = 0;
    std::chrono::steady_clock::time_point m_refusedUntil{};
};

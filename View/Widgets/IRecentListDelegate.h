#pragma once

#include <string>

// What the recent-call pop-up reads from and asks of its control. An index
// outside the rows gives an empty text and does nothing. GUI thread.
class IRecentListDelegate
{
public:
    virtual ~IRecentListDelegate() = default;
    virtual int recentCount() const = 0;
    virtual std::string recentName(int index) const = 0;
    virtual std::string listTitle() const = 0;
    virtual bool isOnline() const = 0;
    virtual std::string recentNumber(int index) const = 0;
    virtual std::string recentType(int index) const = 0;
    virtual std::string recentTime(int index) const = 0;
    virtual std::string recentDuration(int index) const = 0;
    // Whether the calls may be dialled again (always).
    virtual bool isCallable() const = 0;
    // Dials the call's number again (nothing for an empty one).
    virtual void callRecent(int index) = 0;
};

#pragma once

#include <string>

// What the dialer pop-up reads from and asks of its control. GUI thread.
class IDialerDelegate
{
public:
    virtual ~IDialerDelegate() = default;
    virtual std::string dialerTitle() const = 0;
    virtual bool isOnline() const = 0;
    // A call is in progress (the bound value is not 0).
    virtual bool isInCall() const = 0;
    // Both send nothing for an empty text.
    virtual void dial(const std::string& number) = 0;
    virtual void sendDtmf(const std::string& digits) = 0;
};

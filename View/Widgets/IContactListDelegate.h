#pragma once

#include <string>

// What the contact-list pop-up reads from and asks of its control. An index
// outside the rows gives an empty text and does nothing. GUI thread.
class IContactListDelegate
{
public:
    virtual ~IContactListDelegate() = default;
    virtual int contactCount() const = 0;
    virtual std::string contactName(int index) const = 0;
    virtual std::string listTitle() const = 0;
    virtual bool isOnline() const = 0;
    // The number of the contact's default kind.
    virtual std::string contactNumber(int index) const = 0;
    virtual std::string contactDefault(int index) const = 0;
    // Whether the contacts may be dialled (always).
    virtual bool isCallable() const = 0;
    // Dials the contact's number (nothing for an empty one).
    virtual void callContact(int index) = 0;
};

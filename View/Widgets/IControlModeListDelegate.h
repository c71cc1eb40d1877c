#pragma once

#include <string>

// What the track-list pop-up reads from and asks of its control. An index
// outside the rows gives an empty text, false, or does nothing. GUI thread.
class IControlModeListDelegate
{
public:
    virtual ~IControlModeListDelegate() = default;
    virtual int itemCount() const = 0;
    virtual std::string itemName(int index) const = 0;
    virtual std::string currentPath() const = 0;
    virtual bool isOnline() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool isItemDisabled(int index) const = 0;
    virtual bool isFolder(int index) const = 0;
    virtual bool isCurrentItem(int index) const = 0;
    // A touch sends a play (or another offered) request.
    virtual bool isPlayable(int index) const = 0;
    // Asks for the entries around the first one not received yet, from
    // `index` on.
    virtual void loadItemsAround(int index) = 0;
    // Sends the entry's request; true when the device is to answer it,
    // false when the entry offers none or the device does not act on it.
    virtual bool selectItem(int index) = 0;
    // Asks for the top level; true when the device is to answer it.
    virtual bool goBack() = 0;
};

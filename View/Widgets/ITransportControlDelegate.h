#pragma once

#include "Model/DictionaryType.h"

// What a transport panel offers its control: the player's transport records
// and the switch between the buttons and the offline face. GUI thread.
class ITransportControlDelegate
{
public:
    virtual ~ITransportControlDelegate() = default;
    virtual void transportInfoChanged(int index, const DictionaryType& record) = 0;
    virtual void setOffline(bool offline) = 0;
};

#pragma once

#include "tools/devsim/HttpResponder.h"

namespace devsim {

// An older AV receiver that takes XML documents posted to
// "/KorvanRemoteControl/ctrl": it answers the power query with its power
// state and accepts every remote-control key.
class KncReceiverResponder : public HttpResponder {
public:
    Answer answer(const std::string& method, const std::string& target, const std::string& body) override;
};

} // namespace devsim

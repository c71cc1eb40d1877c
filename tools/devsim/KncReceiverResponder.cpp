/*
 * Picks one of four fixed XML answers by searching the body for marker text, without parsing it;
 * no state is kept, so an accepted key never changes the reported power.
 */
#include "tools/devsim/KncReceiverResponder.h"

namespace devsim {

namespace {

const char* const kXml = "text/xml; charset=utf-8";
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

} // namespace

HttpResponder::Answer KncReceiverResponder::answer(const std::string& method, const std::string& target,
                                                   const std::string& body)
{
    if (method != "POST" || target != "/KorvanRemoteControl/ctrl")
        return {404, kXml, kDeclaration + "<KORVAN_AV RC=\"404\"></KORVAN_AV>"};
    // Tested before the key marker, so a body holding both gets the power answer. The match is
    // literal: whitespace inside the element defeats it.
    if (body.find("<Power>GetParam</Power>") != std::string::npos)
        return {200, kXml,
                kDeclaration + "<KORVAN_AV rsp=\"GET\" RC=\"0\"><Main_Zone><Power_Control><Power>On</Power>"
                               "</Power_Control></Main_Zone></KORVAN_AV>"};
    if (body.find("<RC_Code>") != std::string::npos)
        return {200, kXml, kDeclaration + "<KORVAN_AV rsp=\"PUT\" RC=\"0\"></KORVAN_AV>"};
    return {400, kXml, kDeclaration + "<KORVAN_AV RC=\"4\"></KORVAN_AV>"};
}

} // namespace devsim

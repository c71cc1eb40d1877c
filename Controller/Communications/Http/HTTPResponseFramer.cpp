/*
 * Records the status line from the parser's callback and tells when a response stops at its
 * header.
 */
#include "Controller/Communications/Http/HTTPResponseFramer.h"

namespace TRLN_Communications {

void HTTPResponseFramer::on_response_impl(int code, string_view reason, int version, error_code&)
{
    statusCode_ = code;
    // Copied because the view points into the parser's input, which may not outlive the call.
    reason_ = std::string(reason);
    version_ = version;
}

bool HTTPResponseFramer::endsWithHeader() const
{
    return is_header_done() && !is_done() && !chunked() && !content_length();
}

} // namespace TRLN_Communications

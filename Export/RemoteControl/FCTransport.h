#pragma once

namespace QZTExport {

// Marks that a free configuration offers transport controls; it carries no data.
class FCTransport
{
public:
    virtual ~FCTransport() = default;
};

} // namespace QZTExport

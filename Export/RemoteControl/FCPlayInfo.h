#pragma once

namespace QZTExport {

// Marks that a free configuration offers play information; it carries no data.
class FCPlayInfo
{
public:
    virtual ~FCPlayInfo() = default;
};

} // namespace QZTExport

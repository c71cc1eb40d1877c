#pragma once

namespace QZTExport {

// Marks that a free configuration offers list information; it carries no data.
class FCListInfo
{
public:
    virtual ~FCListInfo() = default;
};

} // namespace QZTExport

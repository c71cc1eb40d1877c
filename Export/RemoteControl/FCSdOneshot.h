#pragma once

namespace QZTExport {

// Marks that a free configuration offers direct play; it carries no data.
class FCSdOneshot
{
public:
    virtual ~FCSdOneshot() = default;
};

} // namespace QZTExport

#pragma once

#include "Export/Panel/PanelReadOnly.h"
#include "Export/Panel/PanelScreenLock.h"
#include "Export/Panel/PanelUserColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QZTExport {

// The controller-wide settings of a touch-panel file.
class PanelGlobal : public SchemaRecord<PanelGlobal>
{
public:
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string AdminCode;
    std::string PowerUserCode;
    std::string FileComment;
    std::string AdminComment;
    bool MenuAutoClose = false;
    bool OfflineIndicator = true;
    bool NoAssignIndicator = true;
    std::int32_t AutoCloseTime = 0;
    Owned<PanelScreenLock> ScreenLock = makeOwned<PanelScreenLock>(60, false);
    std::vector<Owned<PanelUserColor>> UserColor;
    bool ReadOnlyFlag = false;
    Owned<PanelReadOnly> ReadOnly = makeOwned<PanelReadOnly>();

    // Size (Height, Width), MenuAutoClose (Enable, AutoCloseTime),
    // OfflineIndicator and NoAssignIndicator (Enable), ReadOnly (only with
    // the read-only flag set), AdminCode, PowerUserCode, ScreenLock,
    // FileComment, AdminComment, one UserColor per user colour.
    void writeGlobal(Tree& node) const { write(node); }

    static const XmlSchema<PanelGlobal>& schema();
};

} // namespace QZTExport

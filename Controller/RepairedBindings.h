#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PanelsInfo;
class WidgetParamInfoPerParam;

// The widget parameter slots that the open-time repair cleared, with what
// they held as the file had them. The repair applies only while the file is
// open: a save writes these slots back as they were read, so the operator's
// file never loses a binding because this computer lacks a device model.
class RepairedBindings
{
public:
    // One cleared slot: where it is and what it held.
    struct Slot
    {
        int panelId = 0;
        int pageId = 0;
        std::size_t widgetIndex = 0;
        std::size_t slotIndex = 0;
        std::uint32_t deviceId = 0;
        std::string parameterId;
        std::string address;
        std::string componentLabel;
    };

    void assign(std::vector<Slot> kept) { m_slots = std::move(kept); }
    void clear() { m_slots.clear(); }
    // A page or a controller that is replaced or removed takes its slots
    // with it.
    void forgetPage(int panelId, int pageId);
    void forgetPanel(int panelId);
    const std::vector<Slot>& keptSlots() const { return m_slots; }

    // Puts the originals back into the slots that are still empty, calls
    // `write`, and clears those slots again; the result is write's.
    template <class Write>
    bool withOriginals(PanelsInfo& panels, Write write)
    {
        const std::vector<WidgetParamInfoPerParam*> restored = restore(panels);
        bool result = false;
        try {
            result = write();
        } catch (...) {
            clearAgain(restored);
            throw;
        }
        clearAgain(restored);
        return result;
    }

    // Takes the slot's values and clears it, keeping its number.
    static Slot takeSlot(WidgetParamInfoPerParam& slot, int panelId, int pageId, std::size_t widgetIndex,
                         std::size_t slotIndex);

private:
    std::vector<WidgetParamInfoPerParam*> restore(PanelsInfo& panels) const;
    static void clearAgain(const std::vector<WidgetParamInfoPerParam*>& restored);

    std::vector<Slot> m_slots;
};

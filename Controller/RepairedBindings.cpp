/*
 * Keeps the contents of cleared parameter slots so that they can be put back for the length of one
 * save. takeSlot empties a slot and hands out the record, restore finds the slots again by panel,
 * page, widget position and slot number, and clearAgain undoes restore once the write has ended.
 * The records stay in m_slots after a restore, so a later save can use them again, until they are
 * forgotten, cleared or replaced.
 */
#include "Controller/RepairedBindings.h"

#include "Model/PanelsInfo.h"

#include <algorithm>

void RepairedBindings::forgetPage(int panelId, int pageId)
{
    m_slots.erase(std::remove_if(m_slots.begin(), m_slots.end(),
                                 [&](const Slot& slot) { return slot.panelId == panelId && slot.pageId == pageId; }),
                  m_slots.end());
}

void RepairedBindings::forgetPanel(int panelId)
{
    m_slots.erase(std::remove_if(m_slots.begin(), m_slots.end(),
                                 [&](const Slot& slot) { return slot.panelId == panelId; }),
                  m_slots.end());
}

// The values are copied into the record before the slot is emptied, because the record is the only
// place they remain afterwards.
RepairedBindings::Slot RepairedBindings::takeSlot(WidgetParamInfoPerParam& slot, int panelId, int pageId,
                                                  std::size_t widgetIndex, std::size_t slotIndex)
{
    Slot taken{panelId, pageId, widgetIndex, slotIndex, slot.DeviceId, slot.ParameterId, slot.Address,
               slot.ComponentLabel};
    slot.DeviceId = 0;
    slot.ParameterId.clear();
    slot.Address.clear();
    slot.ComponentLabel.clear();
    return taken;
}

// A record whose panel, page, widget or slot is not found is skipped, not dropped. The returned
// pointers lead into the widgets themselves, so they hold only while those widgets stay in place.
std::vector<WidgetParamInfoPerParam*> RepairedBindings::restore(PanelsInfo& panels) const
{
    std::vector<WidgetParamInfoPerParam*> restored;
    for (const Slot& kept : m_slots) {
        const PanelInfo* panel = panels.findPanelInfo(kept.panelId);
        const PageInfo* page = panel && panel->Pages ? panel->Pages->findPageInfo(kept.pageId) : nullptr;
        if (!page || !page->Widgets || kept.widgetIndex >= page->Widgets->widgets.size())
            continue;
        WidgetInfo* widget = page->Widgets->widgets[kept.widgetIndex].get();
        if (!widget || !widget->Parameter || kept.slotIndex >= WidgetParamInfo::SlotCount)
            continue;
        WidgetParamInfoPerParam& slot = widget->Parameter->slot(kept.slotIndex);
        // A slot that was given a parameter since keeps what it was given.
        if (slot.isAssigned() || !slot.ComponentLabel.empty())
            continue;
        slot.DeviceId = kept.deviceId;
        slot.ParameterId = kept.parameterId;
        slot.Address = kept.address;
        slot.ComponentLabel = kept.componentLabel;
        restored.push_back(&slot);
    }
    return restored;
}

// Takes only the slots that restore filled, so a slot given a parameter since is left alone.
void RepairedBindings::clearAgain(const std::vector<WidgetParamInfoPerParam*>& restored)
{
    for (WidgetParamInfoPerParam* slot : restored) {
        slot->DeviceId = 0;
        slot->ParameterId.clear();
        slot->Address.clear();
        slot->ComponentLabel.clear();
    }
}

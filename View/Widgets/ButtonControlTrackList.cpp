/*
 * Keeps a folder listing of which only parts may have arrived. dictionaryValueChanged sizes the
 * rows and m_received together and marks the delivered range, and loadItemsAround looks in
 * m_received for gaps and requests them. selectItem and goBack only send a request; the listing
 * changes when the answer comes in as a new page. Rows and m_received must keep the same length,
 * because one index is used for both.
 */
#include "View/Widgets/ButtonControlTrackList.h"

#include "View/Widgets/DialogControlModeList.h"
#include "View/Widgets/WidgetKeys.h"

#include <algorithm>
#include <cstdint>

ButtonControlTrackList::ButtonControlTrackList(IWidget* widget, StatusIndicator* statusIndicator)
    : ItemListBase(widget, statusIndicator)
{
}

void ButtonControlTrackList::showPopup()
{
    DialogControlModeList& dialog = popupOf(m_dialog);
    dialog.showModal(this);
}

void ButtonControlTrackList::dictionaryValueChanged(ControlParameter*, int, const DictionaryType& value)
{
    const std::string path = anyCastStringOrEmpty(value.get(WidgetKey::ListInfoPath));
    const DictionaryTypeList delivered = anyCastDictionaryListOrEmpty(value.get(WidgetKey::ListItems));
    const int offset = anyCastIntOrZero(value.get(WidgetKey::ListInfoOffset));
    // A count of -1 becomes 0 and one of 250000 becomes 100000, which bounds the memory a page can
    // make the control allocate.
    const int count = std::clamp(anyCastIntOrZero(value.get(WidgetKey::ListInfoCount)), 0, maximumRows);
    m_current = anyCastIntOrZero(value.get(WidgetKey::ListInfoCurrent));

    std::vector<DictionaryType>& rows = mutableRows();
    // m_count holds the clamped count, so like is compared with like. A page with the same path
    // and count keeps the rows received before.
    const bool newFolder = path != m_path || count != m_count;
    if (newFolder) {
        m_path = path;
        m_count = count;
        m_atRoot = anyCastBoolOrFalse(value.get(WidgetKey::ListInfoAtRoot));
        DictionaryType placeholder;
        placeholder.set(WidgetKey::ListEntryName, 0, loadingLabel());
        rows.assign(static_cast<std::size_t>(count), placeholder);
        m_received.assign(static_cast<std::size_t>(count), false);
    }
    // Added in 64 bits so that a large offset cannot overflow int. With 20 rows, offset 16 and 4
    // entries end at 20 and fit; 5 entries end at 21 and none of them is written.
    const std::int64_t end = std::int64_t{offset} + static_cast<std::int64_t>(delivered.size());
    if (!delivered.empty() && offset >= 0 && end <= static_cast<std::int64_t>(rows.size())) {
        std::copy(delivered.begin(), delivered.end(), rows.begin() + offset);
        std::fill(m_received.begin() + offset, m_received.begin() + static_cast<std::ptrdiff_t>(end), true);
    }
    // Done after the copy so that entries delivered with this page are not requested again: if 0
    // to 7 came along, the first gap is 8.
    if (newFolder)
        loadItemsAround(0);
    reload();
}

std::string ButtonControlTrackList::itemName(int index) const
{
    return rowText(index, WidgetKey::ListEntryName);
}

bool ButtonControlTrackList::flag(int index, DictionaryType::Key key) const
{
    return hasRow(index) && anyCastBoolOrFalse(rows()[static_cast<std::size_t>(index)].get(key));
}

bool ButtonControlTrackList::isItemDisabled(int index) const
{
    return flag(index, WidgetKey::ListEntryDisabled);
}

bool ButtonControlTrackList::isFolder(int index) const
{
    return flag(index, WidgetKey::ListEntryFolder);
}

bool ButtonControlTrackList::isPlayable(int index) const
{
    return flag(index, WidgetKey::ListEntryFile) || flag(index, WidgetKey::ListEntryRequest3) ||
           flag(index, WidgetKey::ListEntryRequest5) || flag(index, WidgetKey::ListEntryRequest6) ||
           flag(index, WidgetKey::ListEntryRequest7) || flag(index, WidgetKey::ListEntryRequest4);
}

void ButtonControlTrackList::loadItemsAround(int index)
{
    const int count = itemCount();
    if (index < 0 || index >= count)
        return;
    // Placeholders are known by what was received, not by their text, so an
    // entry that is really named "Loading..." is not asked for again.
    const auto first = std::find(m_received.begin() + index, m_received.end(), false);
    if (first == m_received.end())
        return;
    // Rounds down to a chunk boundary. A first gap at 13 gives 13 / 8 * 8 = 8, so chunks 8, 16 and
    // 24 are requested; with 20 entries the loop ends after 16.
    const int start = static_cast<int>(first - m_received.begin()) / chunkSize * chunkSize;
    for (int s = start; s < start + 3 * chunkSize && s < count; s += chunkSize)
        requestListInfo(LoadFrom, s);
}

bool ButtonControlTrackList::selectItem(int index)
{
    if (!hasRow(index))
        return false;
    // Zero cannot stand for "nothing to send", because GoBack is 0.
    int type = -1;
    if (isFolder(index)) {
        type = OpenFolder;
    } else {
        static const std::pair<DictionaryType::Key, int> offered[] = {
            {WidgetKey::ListEntryFile, PlayFile},   {WidgetKey::ListEntryRequest3, 3},
            {WidgetKey::ListEntryRequest5, 5},      {WidgetKey::ListEntryRequest6, 6},
            {WidgetKey::ListEntryRequest7, 7},      {WidgetKey::ListEntryRequest4, 4}};
        // The order of the table is the priority: when an entry offers several requests, the first
        // one listed is sent.
        for (const auto& [key, request] : offered) {
            if (flag(index, key)) {
                type = request;
                break;
            }
        }
    }
    if (type < 0)
        return false;
    // The device is given the entry's own index from the row, not the row number.
    return requestListInfo(type,
                           anyCastIntOrZero(rows()[static_cast<std::size_t>(index)].get(WidgetKey::ListEntryIndex)));
}

bool ButtonControlTrackList::goBack()
{
    return requestListInfo(GoBack, 0);
}

// With path and count reset along with the rows, the next page counts as a new folder unless its
// path is empty and its count is 0.
void ButtonControlTrackList::forgetRows()
{
    ItemListBase::forgetRows();
    m_received.clear();
    m_path.clear();
    m_current = -1;
    m_count = 0;
    m_atRoot = true;
}

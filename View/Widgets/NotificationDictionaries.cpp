/*
 * Turns media player and conference device notifications into dictionaries keyed by WidgetKey,
 * with every value set in slot 0. The two list conversions build one dictionary per row through a
 * file-local helper and put the resulting list under ListItems; the other two fill a single flat
 * dictionary. No state is kept between calls. Runs of similar values are written by adding a loop
 * counter to the first key of the run, so the enumerators of each run must stay consecutive and in
 * order in WidgetKey.
 */
#include "View/Widgets/NotificationDictionaries.h"

#include "View/Widgets/MediaPlayerEnums.h"
#include "View/Widgets/WidgetKeys.h"

#include <array>

namespace NotificationDictionaries {

namespace {

DictionaryType listDataRow(const TRLN_Communications::ZKListData& row)
{
    DictionaryType entry;
    entry.set(WidgetKey::ListRowIndex, 0, int(row.getIndex()));
    entry.set(WidgetKey::ContactName, 0, row.getName());
    entry.set(WidgetKey::ContactMobile, 0, row.getMobile());
    entry.set(WidgetKey::ContactWork, 0, row.getWork());
    entry.set(WidgetKey::ContactHome, 0, row.getHome());
    entry.set(WidgetKey::ContactDefault, 0, row.getDefaultText());
    entry.set(WidgetKey::RecentName, 0, row.getName());
    // Holds addresses of what the getters return, so these four must return references to strings
    // that live as long as the row. The order here decides the key: n = 2 puts the time under
    // ListRowText6 + 2.
    const std::string* const recentTexts[] = {&row.getNumber(), &row.getType(), &row.getTime(), &row.getDuration()};
    for (unsigned n = 0; n < 4; ++n)
        entry.set(WidgetKey::Key(WidgetKey::ListRowText6 + n), 0, *recentTexts[n]);
    return entry;
}

// The entry keeps its nine flags in row order: marked, folder, playable, the
// attribute flag and the five offered actions. The dictionary takes flags 1
// to 5 in order, then 7, 8, 9 and 6.
DictionaryType listInfoEntry(const TRLN_Communications::ListInfoItem& item)
{
    const std::array<bool, 9> rowFlags = {item.marked,      item.folder,      item.playable,
                                          item.attributeFlag, item.offersType3, item.offersType4,
                                          item.offersType5, item.offersType6, item.offersType7};
    // Positions count from 1, hence the - 1 when rowFlags is read. For n = 5 the entry is 7, so
    // rowFlags[6], offersType5, goes to ListItemFlag1 + 5; for n = 8 the entry is 6, so
    // offersType4 goes to the last key.
    static constexpr std::array<unsigned, 9> flagOfKey = {1, 2, 3, 4, 5, 7, 8, 9, 6};
    DictionaryType entry;
    entry.set(WidgetKey::ListItemText1, 0, item.text);
    entry.set(WidgetKey::ListItemText2, 0, item.thumbnail);
    for (unsigned n = 0; n < flagOfKey.size(); ++n)
        entry.set(WidgetKey::Key(WidgetKey::ListItemFlag1 + n), 0, rowFlags[flagOfKey[n] - 1]);
    entry.set(WidgetKey::ListItemValue, 0, int(item.index));
    return entry;
}

} // namespace

DictionaryType listData(const std::vector<TRLN_Communications::ZKListData>& rows)
{
    DictionaryTypeList items;
    items.reserve(rows.size());
    for (const auto& row : rows)
        items.push_back(listDataRow(row));
    // Without rows, ListItems is still set, to an empty list.
    DictionaryType dictionary;
    dictionary.set(WidgetKey::ListItems, 0, items);
    return dictionary;
}

DictionaryType listInfo(std::int32_t status, std::int32_t value1, std::int32_t value2, std::int32_t value3,
                        std::int32_t value4, const std::string& text,
                        const std::vector<TRLN_Communications::ListInfoItem>& entries)
{
    DictionaryType dictionary;
    dictionary.set(WidgetKey::ListInfoStatus, 0, EListInfoStatus(status));
    dictionary.set(WidgetKey::ListInfoFlag, 0, value1 == 0);
    dictionary.set(WidgetKey::ListInfoValue1, 0, int(value2));
    dictionary.set(WidgetKey::ListInfoValue2, 0, int(value3));
    dictionary.set(WidgetKey::ListInfoValue3, 0, int(value4));
    dictionary.set(WidgetKey::ListInfoText, 0, text);
    // Entries keep the order they came in, and each also carries its own index under
    // ListItemValue.
    DictionaryTypeList items;
    items.reserve(entries.size());
    for (const auto& item : entries)
        items.push_back(listInfoEntry(item));
    dictionary.set(WidgetKey::ListItems, 0, items);
    return dictionary;
}

DictionaryType transport(std::int32_t transportTemplate, const IParamObserver::TransportFlags& flags)
{
    DictionaryType dictionary;
    dictionary.set(WidgetKey::TransportTemplate, 0, ETransportTemplate(transportTemplate));
    // The number of flags comes from the type of the argument: adding one there needs another key
    // right after the last TransportFlag key, or it is written under an unrelated key.
    for (unsigned n = 0; n < flags.size(); ++n)
        dictionary.set(WidgetKey::Key(WidgetKey::TransportFlag1 + n), 0, bool(flags[n]));
    return dictionary;
}

DictionaryType playInfo(std::int32_t playInfoTemplate, bool flag1, bool flag2, std::int32_t playbackStatus,
                        const IParamObserver::PlayInfoTexts& texts)
{
    DictionaryType dictionary;
    dictionary.set(WidgetKey::PlayInfoTemplate, 0, EPlayInfoTemplate(playInfoTemplate));
    dictionary.set(WidgetKey::PlayInfoFlag1, 0, flag1);
    dictionary.set(WidgetKey::PlayInfoFlag2, 0, flag2);
    dictionary.set(WidgetKey::PlaybackStatus, 0, EPlaybackStatus(playbackStatus));
    // Empty texts are set too; texts[n] belongs to PlayInfoText1 + n by position alone.
    for (unsigned n = 0; n < texts.size(); ++n)
        dictionary.set(WidgetKey::Key(WidgetKey::PlayInfoText1 + n), 0, texts[n]);
    return dictionary;
}

} // namespace NotificationDictionaries

#pragma once

#include "Controller/Communications/ReceiveData/ListInfoItem.h"
#include "Controller/Communications/ReceiveData/ZKListData.h"
#include "Controller/IParamObserver.h"
#include "Model/DictionaryType.h"

#include <cstdint>
#include <string>
#include <vector>

// The dictionaries in which a parameter binding hands a media player's or a
// conference device's notifications to its control (keys in WidgetKeys.h).
// Pure conversions: callable on any thread.
namespace NotificationDictionaries {

// ListItems with one dictionary per contact or recent-call row: its index
// and nine texts. Each row carries its name under both ContactName and
// RecentName; number, type, time and duration become ListRowText6..9.
DictionaryType listData(const std::vector<TRLN_Communications::ZKListData>& rows);

// ListInfoFlag is true when value1 is 0; value2..value4 become
// ListInfoValue1..3.
DictionaryType listInfo(std::int32_t status, std::int32_t value1, std::int32_t value2, std::int32_t value3,
                        std::int32_t value4, const std::string& text,
                        const std::vector<TRLN_Communications::ListInfoItem>& entries);

DictionaryType transport(std::int32_t transportTemplate, const IParamObserver::TransportFlags& flags);

DictionaryType playInfo(std::int32_t playInfoTemplate, bool flag1, bool flag2, std::int32_t playbackStatus,
                        const IParamObserver::PlayInfoTexts& texts);

} // namespace NotificationDictionaries

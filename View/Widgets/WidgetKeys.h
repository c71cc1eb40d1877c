#pragma once

#include "Model/DictionaryType.h"
#include "Model/PropertyKeys.h"

// Names for the property keys the widget layer uses under a meaning of its
// own: run-time keys that no file stores, and the fields of the device
// notifications a parameter binding hands to its control. Every other key is
// used under its EPropertyKey name.
namespace WidgetKey {

using Key = DictionaryType::Key;

// A widget that holds this key is a preview sample and counts as assigned.
constexpr Key PreviewSample = WIDGET_ASSIGNMENTMARKER;
// A device value (raw) a control hands to its widget, per parameter index.
constexpr Key Value = WIDGET_RAWVALUE;
// Set for the property editor's model of several selected sliders with more
// than one parameter.
constexpr Key MultiParameter = SLIDER_KEY26;
// The indicator's entries: a list of nested property dictionaries.
constexpr Key IndicatorEntries = INDICATOR_ZONES;
// The keys of one indicator entry (a zone): its id, the kind of the
// parameter's table ("None", "Input", "List"), its look (a nested property
// dictionary), its bounds as display texts with their logic ids, and
// threshold A as a percentage of the table.
constexpr Key ZoneId = INDICATOR_KEY42;
constexpr Key ZoneLook = INDICATOR_KEY47;
constexpr Key ZoneValueType = INDICATOR_KEY50;
constexpr Key ZoneUpperThreshold = WIDGET_CONTROL_THRESHOLDA;
constexpr Key ZoneLowerThreshold = WIDGET_CONTROL_THRESHOLDA_2;
constexpr Key ZoneThresholdPercent = WIDGET_CONTROL_THRESHOLDA_3;
constexpr Key ZoneUpperLogic = WIDGET_CONTROL_LOGIC;
constexpr Key ZoneLowerLogic = WIDGET_CONTROL_LOGIC_2;
// Int: the zone an indicator shows.
constexpr Key CurrentZone = INDICATOR_KEY51;
// Bool: the line's point keys hold the points to use.
constexpr Key LineEndPointsGiven = LINE_KEY109;
// Int: the side of the square in which a new line lays out its points text.
constexpr Key LineDefaultLength = LINE_KEY116;
// The three per-parameter channel captions, each a pair of texts.
constexpr Key ChannelCaption1 = WIDGET_CONTROL_CHANNELX;
constexpr Key ChannelCaption2 = WIDGET_CONTROL_CHANNELY;
constexpr Key ChannelCaption3 = WIDGET_CONTROL_CHANNEL3;

// The rows of a list (list information and list data alike): a list of
// dictionaries.
constexpr Key ListItems = LISTINFO_7;

// List information of a media player.
constexpr Key ListInfoStatus = LISTINFO_1; // EListInfoStatus
constexpr Key ListInfoFlag = LISTINFO_2;   // bool: the record's first number is 0
constexpr Key ListInfoValue1 = LISTINFO_3;
constexpr Key ListInfoValue2 = LISTINFO_4;
constexpr Key ListInfoValue3 = LISTINFO_5;
constexpr Key ListInfoText = LISTINFO_6;
// One entry of the list information.
constexpr Key ListItemText1 = LISTINFO_8;
constexpr Key ListItemText2 = LISTINFO_9;
constexpr Key ListItemFlag1 = LISTINFO_10; // ListItemFlag1 + n - 1 is flag n, n = 1..9
constexpr Key ListItemValue = LISTINFO_19;
// The same keys under what a track list reads from them.
constexpr Key ListInfoAtRoot = ListInfoFlag;
constexpr Key ListInfoCount = ListInfoValue1;
constexpr Key ListInfoOffset = ListInfoValue2;
constexpr Key ListInfoCurrent = ListInfoValue3; // -1 for none
constexpr Key ListInfoPath = ListInfoText;
constexpr Key ListEntryName = ListItemText1;
constexpr Key ListEntryDisabled = ListItemFlag1;
constexpr Key ListEntryFolder = ListItemFlag1 + 1;
constexpr Key ListEntryFile = ListItemFlag1 + 2;
constexpr Key ListEntryRequest3 = ListItemFlag1 + 4;
constexpr Key ListEntryRequest5 = ListItemFlag1 + 5;
constexpr Key ListEntryRequest6 = ListItemFlag1 + 6;
constexpr Key ListEntryRequest7 = ListItemFlag1 + 7;
constexpr Key ListEntryRequest4 = ListItemFlag1 + 8;
constexpr Key ListEntryIndex = ListItemValue;

// One row of a conference device's contact or recent-call list.
constexpr Key ListRowIndex = LISTDATA_1;
constexpr Key ContactName = LISTDATA_2;
constexpr Key ContactMobile = LISTDATA_3;
constexpr Key ContactWork = LISTDATA_4;
constexpr Key ContactHome = LISTDATA_5;
constexpr Key ContactDefault = LISTDATA_6;
constexpr Key RecentName = LISTDATA_7;
constexpr Key ListRowText6 = LISTDATA_8; // ListRowText6 + n - 6 is text n, n = 6..9
constexpr Key RecentNumber = ListRowText6;
constexpr Key RecentType = ListRowText6 + 1;
constexpr Key RecentTime = ListRowText6 + 2;
constexpr Key RecentDuration = ListRowText6 + 3;

// Transport state of a media player.
constexpr Key TransportTemplate = TRANSPORT_1; // ETransportTemplate
constexpr Key TransportFlag1 = TRANSPORT_2;    // TransportFlag1 + n - 1 is flag n, n = 1..14

// Play information of a media player.
constexpr Key PlayInfoTemplate = PLAYINFO_1; // EPlayInfoTemplate
constexpr Key PlayInfoFlag1 = PLAYINFO_2;
constexpr Key PlayInfoFlag2 = PLAYINFO_3;
constexpr Key PlaybackStatus = PLAYINFO_4; // EPlaybackStatus
constexpr Key PlayInfoText1 = PLAYINFO_5;  // PlayInfoText1 + n - 1 is text n, n = 1..7

static_assert(ListItemFlag1 + 8 == LISTINFO_18 && ListRowText6 + 3 == LISTDATA_11, "list key blocks");
static_assert(TransportFlag1 + 13 == TRANSPORT_15 && PlayInfoText1 + 6 == PLAYINFO_11, "media key blocks");

} // namespace WidgetKey

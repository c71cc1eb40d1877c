#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/DictionaryType.h"
#include "Model/ImageInfoRef.h"
#include "Model/PageInfo.h"
#include "Model/ScaleInfo.h"
#include "Model/WidgetLabelInfo.h"
#include "Model/WidgetParamInfo.h"
#include "Model/WidgetTextInfo.h"
#include "Model/WidgetValueLabelInfo.h"
#include "Model/WidgetsInfo.h"

#include <boost/any.hpp>

#include <cstdint>
#include <memory>

// Conversions between the model records shared by many widget kinds (and whole
// pages) and the property dictionaries the widgets, the controller and the
// property editor work on.
//
// Every read takes slot 0 of its key through the typed reads of
// DictionaryType, so a missing key or a value of another type reads as 0,
// false, the empty text, an empty pair or an empty dictionary; an enumeration
// name that its table does not list reads as the table's read fallback.
// Nothing here reports an error of its own.
//
// A colour travels as a nested dictionary with COLOR_RED, COLOR_GREEN,
// COLOR_BLUE and COLOR_ALPHA in slot 0. An image reference travels as three
// keys: the image (a pair of IMAGETYPE name and image id), its visibility (a
// bool) and its EXPANSIONMODE name.

using PropertyKey = DictionaryType::Key;

DictionaryType colorInfoToDictionary(const ColorInfo& color);
// The colour held under the key; a missing component reads as 0, Alpha too.
std::unique_ptr<ColorInfo> colorInfoFromDictionary(const DictionaryType& dictionary, PropertyKey colorKey);

// Size, BORDERSTYLE and colour; Enable stays false.
std::unique_ptr<BorderInfo> borderInfoFromDictionary(const DictionaryType& dictionary, PropertyKey widthKey,
                                                     PropertyKey styleKey, PropertyKey colorKey);

// An enabled reference; the visibility key is not read (an image reference
// made from properties is always enabled).
std::unique_ptr<ImageInfoRef> imageInfoRefFromDictionary(const DictionaryType& dictionary,
                                                         PropertyKey imageVisibleKey,
                                                         PropertyKey expansionModeKey, PropertyKey imageKey);
std::unique_ptr<BackgroundInfo> backgroundInfoFromDictionary(const DictionaryType& dictionary,
                                                             PropertyKey colorKey, PropertyKey imageVisibleKey,
                                                             PropertyKey expansionModeKey, PropertyKey imageKey);

// The WIDGET_SCALE_ keys. The image is enabled and keeps the aspect-fit
// expansion; Type stays 0 for the caller to set.
std::unique_ptr<ScaleInfo> scaleInfoFromDictionary(const DictionaryType& dictionary);
// The WIDGET_LABEL_ keys.
std::unique_ptr<WidgetLabelInfo> widgetLabelInfoFromDictionary(const DictionaryType& dictionary);
// The WIDGET_VALUELABEL_ keys; a value label has no text of its own.
std::unique_ptr<WidgetValueLabelInfo> widgetValueLabelInfoFromDictionary(const DictionaryType& dictionary);
// The WIDGET_TEXT_ keys and the text group's direction.
std::unique_ptr<WidgetTextInfo> widgetTextInfoFromDictionary(const DictionaryType& dictionary);

// The parameter table. One slot is filled per slot of the parameter-address
// key (at most 16), so without that key every slot stays unassigned. Slot i
// takes slot i of the device id, parameter id, address and component label
// keys. An address is kept only when the installed IParameterAddressPolicy
// says the device's model addresses its parameters.
std::unique_ptr<WidgetParamInfo> widgetParamInfoFromDictionary(const DictionaryType& dictionary);

// Device ids are unsigned 32-bit but travel as int: an id above INT_MAX is
// held as the int with the same bits, and reads back unchanged.
int deviceIdToPropertyValue(std::uint32_t deviceId);
std::uint32_t deviceIdFromPropertyValue(const boost::any& value);

// The page's size, comment, background, grid and widgets; an empty dictionary
// for a null page. Display aspect ratio and display size do not travel.
DictionaryType pageInfoToDictionary(int controllerType, const PageInfo* page);
// A new page from the dictionary, keeping PageId, Title and
// PowerUserCodeEnable of the current page.
std::unique_ptr<PageInfo> pageInfoFromDictionary(const DictionaryType& dictionary, const PageInfo& currentPage);

// One dictionary per widget, in order, through the installed
// IWidgetPropertiesConverter. A widget whose type number is unknown is left
// out (it has no design and cannot be shown), as is one whose dictionary
// comes back empty. A null WidgetsInfo gives an empty list.
DictionaryTypeList widgetsToDictionaryList(int controllerType, const WidgetsInfo* widgets);
// Appends one widget per dictionary through the installed
// IWidgetPropertiesConverter, skipping dictionaries it makes no widget of.
// Does nothing for a null WidgetsInfo.
void widgetsFromDictionaryList(const DictionaryTypeList& dictionaries, WidgetsInfo* widgets);

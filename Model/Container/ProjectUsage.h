#pragma once

#include <cstdint>
#include <vector>

class DevicesInfo;
class ImageInfoRef;
class PageInfo;
class PagesInfo;
class PanelGlobal;
class PanelsInfo;
class PanelInfo;
class ProjectGlobal;
class WidgetsInfo;

// Which images and devices a controller's pages use; the export of one
// controller carries only those. Pages are visited in their stored order
// (order list first, then pages the list misses), as they are saved.

// The controllers and the pages of one controller in the order they are
// stored.
std::vector<const PanelInfo*> controllersInStoredOrder(const PanelsInfo& panels);
std::vector<const PageInfo*> pagesInStoredOrder(const PagesInfo& pages);

// True when the project's screen lock, the controller's screen lock or
// anything on the pages refers to the image. Any argument may be null. A
// reference counts by its image id alone.
bool isImageIdInUse(const ProjectGlobal* project, const PanelGlobal* controller, const PagesInfo* pages,
                    std::int32_t imageId);
// True when a parameter slot of a widget on the pages is bound to the device
// (an empty slot has device id 0).
bool isDeviceIdInUse(const PagesInfo* pages, std::uint32_t devId);

// The image references of a page (its background first, then its widgets')
// that name the image; with `all` false, at most the first.
std::vector<ImageInfoRef*> collectPageImageRefs(const PageInfo& page, std::int32_t imageId, bool all);
std::vector<ImageInfoRef*> collectWidgetImageRefs(const WidgetsInfo* widgets, std::int32_t imageId, bool all);

// The ids, in their order, of which `devices` holds a device.
std::vector<std::uint32_t> filterDeviceOrder(const std::vector<std::uint32_t>& ids, const DevicesInfo& devices);

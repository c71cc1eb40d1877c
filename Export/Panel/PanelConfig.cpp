/*
 * Clears a settings image out of the whole configuration and maps the configuration to XML. The
 * clearing walks from the screen lock through the pages to their widgets and passes the id down to
 * each image reference it reaches, which decides for itself whether it names that image. Missing
 * parts are skipped on the way.
 */
#include "Export/Panel/PanelConfig.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

namespace {

// Takes a background that may be null or lack an image; one that shows another image is left as it
// is.
void detachBackground(const Owned<PanelBackground>& background, std::int32_t imageId)
{
    if (background && background->Image)
        background->Image->initializeBySettingsImageId(imageId);
}

// A template because the design types differ and only need members named On and Off.
template <class D>
void detachFaces(const Owned<D>& design, std::int32_t imageId)
{
    if (design) {
        detachBackground(design->On, imageId);
        detachBackground(design->Off, imageId);
    }
}

template <class D>
void detachDesignBackground(const Owned<D>& design, std::int32_t imageId)
{
    if (design)
        detachBackground(design->Background, imageId);
}

void detachWidget(const PanelWidget& widget, std::int32_t imageId)
{
    // The widget kind picks the one design to search: kind 12 touches TransportationDesign alone,
    // while kind 9 falls to the default and changes nothing.
    switch (widget.WidgetType) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 10: case 19: case 20:
        detachFaces(widget.ButtonDesign, imageId);
        break;
    case 11:
        detachFaces(widget.SjInputDesign, imageId);
        break;
    case 15:
        detachFaces(widget.ListPopDesign, imageId);
        break;
    case 7:
        detachDesignBackground(widget.RectangleDesign, imageId);
        break;
    case 8:
        detachDesignBackground(widget.LabelDesign, imageId);
        break;
    case 12:
        detachDesignBackground(widget.TransportationDesign, imageId);
        break;
    case 13:
        detachDesignBackground(widget.PlayInformationDesign, imageId);
        break;
    case 14:
        detachDesignBackground(widget.AlbumArtDesign, imageId);
        break;
    default:
        break;
    }
}

} // namespace

void PanelConfig::detachImageIdFromAllSettingsImages(std::int32_t imageId)
{
    // -1 stands for no image, so there is nothing to forget.
    if (imageId == -1)
        return;
    if (Global && Global->ScreenLock && Global->ScreenLock->Image)
        Global->ScreenLock->Image->initializeBySettingsImageId(imageId);
    if (!Pages)
        return;
    for (const Owned<PanelPage>& page : Pages->pages) {
        if (!page)
            continue;
        // Done before the widget test, so a page without widgets still loses the image from its
        // background.
        detachBackground(page->Background, imageId);
        if (!page->Widgets)
            continue;
        for (const Owned<PanelWidget>& widget : page->Widgets->widgets) {
            if (widget)
                detachWidget(*widget, imageId);
        }
    }
}

const XmlSchema<PanelConfig>& PanelConfig::schema()
{
    using S = XmlSchema<PanelConfig>;
    static const S schema = [] {
        S s;
        s.integer("Version", S::Attribute, &PanelConfig::Version);
        childItem(s, "Global", &PanelConfig::Global);
        childItem(s, "Pages", &PanelConfig::Pages);
        childItem(s, "RedrawEvents", &PanelConfig::RedrawEvents);
        childItem(s, "Images", &PanelConfig::Images);
        childItem(s, "Pdfs", &PanelConfig::Pdfs);
        return childItem(s, "Devices", &PanelConfig::Devices);
    }();
    return schema;
}

} // namespace QZTExport

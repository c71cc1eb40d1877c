#pragma once

#include "Model/DictionaryType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ControllerFacade;

// The project-wide default widget appearances: one property dictionary per
// style type (a widget type id, or a shape kind id for shapes). One object
// holds the working copy, filled from built-in defaults; it exchanges its
// styles with the open project through the controller facade, answers which
// defaults a new widget of a type gets, and carries styles to and from style
// files. Sizes, positions and font sizes are kept in pixels of a reference
// page (display size "12.3", aspect ratio 3:2, controller type 0). GUI
// thread only.
class MasterStyle
{
public:
    using Key = DictionaryType::Key;
    using StyleMap = std::map<std::string, DictionaryType>;

    // What the master style needs of the widget layer.
    struct WidgetLayer
    {
        // The factory defaults of a widget type or shape kind; empty for an
        // id without a factory.
        std::function<DictionaryType(const std::string& styleType)> defaultWidgetProperties;
        // The catalogue id of the type name of a widget dictionary.
        std::function<std::string(const DictionaryType& properties)> widgetTypeName;
        // Appends the keys a style may set for the dictionary's type on the
        // current controller.
        std::function<void(const DictionaryType& properties, std::vector<Key>& keys)> collectStyleKeys;
    };

    struct StyleTypeRow
    {
        const char* styleType;
        const char* icon;
        bool flag;
        std::int32_t x;
        std::int32_t y;
    };

    // The current style-file format version, also the highest one read.
    static constexpr int styleFileFormatVersion = 4;
    static constexpr const char* styleFileApplication = "Halcyra Control Style";
    // importStyleFile results.
    static constexpr std::uint32_t importSucceeded = 0;
    static constexpr std::uint32_t importFailed = 0x80000000;
    static constexpr std::uint32_t importImagesTooLarge = 0x80000001;
    // Larger style files are refused before they are read.
    static constexpr std::uintmax_t maximumStyleFileBytes = 192ull * 1024 * 1024;

    // The object of the program (the shell's controller facade, as installed
    // at each use, and the widget layer of the program), created on first use.
    static MasterStyle& instance();
    // The widget layer of the program: the widget factories, as the
    // application object installs them; until then a layer that knows no
    // widget type.
    static WidgetLayer programWidgetLayer();
    static void setProgramWidgetLayer(WidgetLayer layer);

    MasterStyle(ControllerFacade& controller, WidgetLayer widgetLayer);
    virtual ~MasterStyle();

    // The built-in table: one row per style type the kiosk shows, and the
    // rows of the kiosk core's kinds after them when the kiosk core is
    // installed (Common::isKioskCoreInstalled).
    static std::vector<StyleTypeRow> styleTypeTable();
    // The same table as it is with or without the kiosk core.
    static std::vector<StyleTypeRow> styleTypeTable(bool withKioskCore);

    void resetToDefaults();
    // Built from the table and the widget layer on first use, then kept.
    const StyleMap& builtInStyles();
    bool hasBuiltInStyles() { return !builtInStyles().empty(); }
    DictionaryTypeList builtInStyleList();

    DictionaryTypeList styles() const;
    DictionaryType style(const std::string& styleType) const;
    void setStyle(const std::string& styleType, const DictionaryType& dictionary);
    const std::string& currentStyleType() const { return m_currentStyleType; }

    void loadFromProject();
    void saveToProject();
    // The style values of a widget of the current page become the defaults
    // of the style type (converted to the reference page); then saved.
    void setStyleFromWidget(const std::string& styleType, const DictionaryType& widget);
    // The style keys of the type with their values, converted to the
    // current page.
    DictionaryType defaultProperties(const std::string& styleType) const;
    // Resets every image reference that names an image the project no longer
    // has; then saved.
    void removeMissingImages();

    // Writes a style file of the styles and the project images they use
    // (scrambled, through a safe replace); false when nothing was written.
    static bool exportStyleFile(const std::string& path, ControllerFacade& facade, int formatVersion,
                                const DictionaryTypeList& styles);
    // Reads a style file: its images join the project under free ids and the
    // style dictionaries come back with their references renumbered. Either
    // every image is added or none; a failure changes nothing. `tooNew` is
    // set for a file of a later format version.
    static std::uint32_t importStyleFile(const std::string& path, ControllerFacade& facade, int highestVersion,
                                         bool& tooNew, DictionaryTypeList& styles);
    // Installs the two operations as the controller's style-file handlers,
    // through the facade (with the current format version and a catalogue
    // message on failure).
    static void installStyleFileHandlers(ControllerFacade& facade);

private:
    void storeWidgetValue(DictionaryType& style, Key key, boost::any value, const std::string& panelDisplaySize,
                          const std::string& panelAspectRatio, int controllerType) const;

    // Without a facade of its own: the shell's, asked at each use.
    MasterStyle(ControllerFacade* controller, WidgetLayer widgetLayer);
    ControllerFacade& controller() const;

    ControllerFacade* const m_controller;
    WidgetLayer m_widgetLayer;
    StyleMap m_styles;
    std::string m_currentStyleType = "ID_RESSTR_WIDGETTYPE_RECALLBUTTON";
    StyleMap m_builtInStyles;
    bool m_builtInStylesMade = false;
};

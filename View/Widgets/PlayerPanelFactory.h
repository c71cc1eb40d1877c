#pragma once

#include "Model/PropertyKeys.h"
#include "View/Widgets/IWidgetFactory.h"

#include <memory>

class BackgroundInfo;
class BorderInfo;

// What the factories of a media player's panels (play information and
// transport) share: the touch-panel key rules, the completion of a
// dictionary, the frame and background conversions and the head of the
// property tree. GUI thread.
class PlayerPanelFactory : public IWidgetFactory
{
public:
    // The touch-panel defaults overlaid with slot 0 of the given keys they
    // share, unless the key is unsupported there.
    DictionaryType completeProperties(const DictionaryType& given) override;
    // The type, visibility, read-only flag and caption keys on a touch-panel
    // controller (type 2).
    bool isKeyUnsupported(int controllerType, Key key) const override;
    bool isKeyHidden(int controllerType, Key key) const override;
    const TextList& borderStyles() override;
    std::string widgetTypeName(const DictionaryType& properties) override;

protected:
    static constexpr int touchPanel = 2;

    // The defaults every panel starts from: type, general keys, its size
    // (11.26 cm x 2.25 cm) and aspect lock.
    static DictionaryType panelProperties(const std::string& typeId);
    // The caption keys at their defaults (margin 0.04 cm, the default font).
    static void setLabelDefaults(DictionaryType& properties);
    // The parameter keys at the key table's defaults.
    static void setParameterDefaults(DictionaryType& properties);

    // The frame, corner radius, gradation and background of a design; the
    // background image always counts as visible.
    static void readFrame(DictionaryType& properties, const BorderInfo* border, int cornerRadius,
                          const std::string& gradation, const BackgroundInfo* background);
    // The kind's defaults for the controller type with the record's common
    // fields, caption and bound parameters (the design is the kind's).
    DictionaryType recordProperties(int controllerType, const WidgetInfo& widget);
    // A record of the type with the common fields, caption and parameters
    // (the design is the kind's).
    static std::unique_ptr<WidgetInfo> panelRecord(int type, const DictionaryType& properties);
    // The frame, corner radius, gradation and background into a design.
    template <class Design>
    static void writeFrame(Design& design, const DictionaryType& properties)
    {
        design.Gradation = gradation(properties);
        design.CornerRadius = anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_CORNERRADIUS));
        design.Border.reset(borderOf(properties));
        design.Background.reset(backgroundOf(properties));
    }

    // General (name, type, visibility unless on a touch panel), Control
    // (model, device identifier) and the frame and background items of
    // Appearance, the background shown under the given display ids.
    static PropertyTreeLayout panelTree(int controllerType, const std::string& colorName,
                                        const std::string& imageName, const std::string& expansionName);

    static int gradation(const DictionaryType& properties);
    static std::unique_ptr<BorderInfo> borderOf(const DictionaryType& properties);
    static std::unique_ptr<BackgroundInfo> backgroundOf(const DictionaryType& properties);

    // The kind's own completion after the overlay (the play information
    // normalises its font).
    virtual void completeOwnKeys(DictionaryType&) {}
};

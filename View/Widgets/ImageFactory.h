#pragma once

#include "View/Widgets/IWidgetFactory.h"

class ImageWidgetInfo;

// The factory of the image widget ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE",
// widget type 12). One object for the run (instance()). The shape's factory
// builds on it: a shape is an image surface under its own kind. GUI thread.
class ImageFactory : public IWidgetFactory
{
public:
    static ImageFactory& instance();

    DictionaryType defaultProperties(int controllerType) override;
    // The defaults overlaid with slot 0 of the given keys they share, except
    // the type and visibility, which keep their defaults; the font is
    // normalised.
    DictionaryType completeProperties(const DictionaryType& given) override;
    // The type and visibility on a touch-panel controller (type 2).
    bool isKeyUnsupported(int controllerType, Key key) const override;
    bool isKeyHidden(int controllerType, Key key) const override;
    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override;
    const TextList& borderStyles() override;
    const TextList& templateNames() override;
    const KeyList& styleKeys() override;
    std::string widgetTypeName(const DictionaryType& properties) override;
    DictionaryType fromWidgetInfo(int controllerType, const WidgetInfo& widget) override;
    std::unique_ptr<WidgetInfo> toWidgetInfo(const DictionaryType& properties) override;
    WidgetControlPtr createControl(IWidget*, StatusIndicator*) override { return nullptr; }

protected:
    ImageFactory() = default;
    // The kind's type id, record type and a new empty design of its record.
    virtual std::string typeId() const;
    virtual int recordType() const;
    virtual std::unique_ptr<ImageWidgetInfo> newDesign() const;
};

#pragma once

#include "View/Widgets/ImageFactory.h"

// The factory of the shape ("ID_RESSTR_WIDGETTYPE_SHAPE", widget type 7).
// Its dictionary, keys and conversions are the image's; its style name is the
// shape kind ("ID_RESSTR_LISTS_SHAPE_RECTANGLE" and its kin), so that each
// kind has its own entry in a master style, and its property tree leaves the
// kind and the polygon points out. One object for the run (instance()).
// GUI thread.
class ShapeFactory : public ImageFactory
{
public:
    static ShapeFactory& instance();

    PropertyTreeLayout createPropertyTree(int controllerType, const DictionaryType& properties) override;
    std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate) override;
    std::string widgetTypeName(const DictionaryType& properties) override;

protected:
    std::string typeId() const override;
    int recordType() const override;
    std::unique_ptr<ImageWidgetInfo> newDesign() const override;

private:
    ShapeFactory() = default;
};

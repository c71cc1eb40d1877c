/*
 * Reuses the image factory for shapes by overriding the points where the two differ: the property
 * tree, the widget and design created, and the names and record type that identify them.
 */
#include "View/Widgets/ShapeFactory.h"

#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PropertyKeys.h"
#include "View/Widgets/Shape.h"

ShapeFactory& ShapeFactory::instance()
{
    static ShapeFactory factory;
    return factory;
}

PropertyTreeLayout ShapeFactory::createPropertyTree(int controllerType, const DictionaryType& properties)
{
    PropertyTreeLayout tree = ImageFactory::createPropertyTree(controllerType, properties);
    // The image's tree is built first and then trimmed, so changes to it reach shapes too.
    tree.removeItems([](Key key) { return key == WIDGET_APPEARANCE_SHAPE; });
    return tree;
}

std::unique_ptr<IWidget> ShapeFactory::createWidget(const DictionaryType& properties, bool operate)
{
    return std::make_unique<Shape>(properties, operate);
}

std::string ShapeFactory::widgetTypeName(const DictionaryType& properties)
{
    // Read from the widget's own properties, so two shapes of different kinds answer different
    // names.
    return anyCastStringOrEmpty(properties.get(WIDGET_APPEARANCE_SHAPE));
}

std::string ShapeFactory::typeId() const
{
    return "ID_RESSTR_WIDGETTYPE_SHAPE";
}

int ShapeFactory::recordType() const
{
    return WIDGETTYPE_SHAPE;
}

std::unique_ptr<ImageWidgetInfo> ShapeFactory::newDesign() const
{
    return std::make_unique<ShapeWidgetInfo>();
}

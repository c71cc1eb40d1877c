#pragma once

#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

// The design of a shape widget. It holds exactly the fields of the image
// design and differs in its XML only by writing Effect last.
class ShapeWidgetInfo : public DesignRecord<ShapeWidgetInfo, ImageWidgetInfo, WIDGETTYPE_SHAPE>
{
public:
    static const XmlSchema<ShapeWidgetInfo>& schema();
};

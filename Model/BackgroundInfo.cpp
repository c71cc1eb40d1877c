/*
 * Maps Color and Image to the record's two objects through one shared schema.
 */
#include "Model/BackgroundInfo.h"

const XmlSchema<BackgroundInfo>& BackgroundInfo::schema()
{
    static const XmlSchema<BackgroundInfo> schema =
        XmlSchema<BackgroundInfo>().object("Color", &BackgroundInfo::Color).object("Image", &BackgroundInfo::Image);
    return schema;
}

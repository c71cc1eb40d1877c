/*
 * Holds one look of an indicator as plain numbers and text plus four owned nested records, which
 * schema() ties to their XML names.
 */
#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/Designs/ZoneWidgetTextInfo.h"
#include "Model/SchemaRecord.h"
#include "Model/WidgetLabelInfo.h"

#include <cstdint>
#include <string>

// The look of an indicator zone: geometry, outline, fill, text and label.
class ZoneWidgetInfo : public SchemaRecord<ZoneWidgetInfo>
{
public:
    // Stays -1 until an id is read or ZoneWidgetsInfo::setZoneWidgetInfo overwrites it with the id
    // given there.
    std::int32_t ZoneWidgetId = -1;
    std::int32_t ShapeType = 0; // SHAPE, rectangle
    // Kept as raw text, whatever ShapeType is.
    std::string ShapePolygonPoints;
    // Created with the widget, as are the other nested records, so a new widget starts with none
    // of them null.
    Owned<BorderInfo> Border = makeOwned<BorderInfo>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 0; // GRADIENT, none
    Owned<BackgroundInfo> Background = makeOwned<BackgroundInfo>();
    Owned<ZoneWidgetTextInfo> Text = makeOwned<ZoneWidgetTextInfo>();
    Owned<WidgetLabelInfo> Label = makeOwned<WidgetLabelInfo>();
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t ZOrder = 0;
    std::int32_t Effect = 0; // EFFECT, none

    std::string getShapeType() const;
    std::string getGradation() const;
    std::string getEffect() const;
    std::string getShapePolygonPoints() const { return ShapePolygonPoints; }

    static const XmlSchema<ZoneWidgetInfo>& schema();
};

/*
 * Holds the text, font, colour and placement of a label, with defaults that stand until a value is
 * set.
 */
#pragma once

#include "Model/ColorInfo.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The caption of a widget.
class WidgetLabelInfo : public SchemaRecord<WidgetLabelInfo>
{
public:
    bool Visible = true;
    std::string Text;
    std::string FontDescription;
    Owned<ColorInfo> TextColor = makeOwned<ColorInfo>();
    std::int32_t Position = 1;            // LABELPOSITION, bottom
    std::int32_t Margin = 0;
    // The two alignments are numbered differently: center is 0 here but 1 for HorizontalAlignment.
    std::int32_t VerticalAlignment = 0;   // VALIGNMENT, center
    std::int32_t HorizontalAlignment = 1; // HALIGNMENT, center

    std::string getPosition() const;
    std::string getVerticalAlignment() const;
    std::string getHorizontalAlignment() const;

    static const XmlSchema<WidgetLabelInfo>& schema();
};

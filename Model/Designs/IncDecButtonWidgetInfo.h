#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <cstdint>
#include <string>

// The design of a button that steps its parameter up or down. The step and
// bounds are kept twice, as texts and as integers; the two sets are read,
// copied and written independently. All of them are stored inside one
// "ViewType" element of the design.
class IncDecButtonWidgetInfo
    : public DesignRecord<IncDecButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_INCDECBUTTON>
{
public:
    std::string IncDecStep = "1";
    bool Repeat = false;
    bool Rotation = false;
    std::string LowerBoundValue = defaultLowerBoundValue();
    std::string UpperBoundValue = defaultUpperBoundValue();
    std::int32_t QztIncDecStep = 1;
    std::int32_t QztLowerValue = 0;
    std::int32_t QztUpperValue = 100;

    // IncDecStep as an integer; raises BadCast when it is not a whole
    // decimal number.
    std::int32_t getIncDecStepAsInt() const;

    static std::string defaultLowerBoundValue() { return std::string(); }
    static std::string defaultUpperBoundValue() { return std::string(); }

    static const XmlSchema<IncDecButtonWidgetInfo>& schema();

private:
    // The content of the "ViewType" element, in write order.
    static const XmlSchema<IncDecButtonWidgetInfo>& viewTypeSchema();
    static void readViewType(IncDecButtonWidgetInfo& design, const Tree& viewType);
    static void writeViewType(const IncDecButtonWidgetInfo& design, Tree& element);
};

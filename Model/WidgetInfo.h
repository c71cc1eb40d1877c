#pragma once

#include "Model/BaseXML.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Owned.h"
#include "Model/WidgetDesign.h"
#include "Model/WidgetLabelInfo.h"
#include "Model/WidgetParamInfo.h"
#include "Model/WidgetValueLabelInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

template <class T>
class XmlSchema;

// One widget of a page: its type, name, geometry, the design record of its
// type, and its parameter table and labels.
class WidgetInfo : public BaseXML
{
public:
    // No records and WidgetType -1.
    WidgetInfo() = default;
    // The design of the type and the records that type always has; a type
    // that is not a number below WIDGETTYPE_COUNT gets no record.
    explicit WidgetInfo(int widgetType);

    std::string Name;
    std::int32_t WidgetType = -1;
    bool Visible = false;
    std::string Group;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t ZOrder = 0;
    bool LockAspectRatio = false;
    Owned<WidgetParamInfo> Parameter;
    Owned<WidgetLabelInfo> Label;
    Owned<WidgetValueLabelInfo> ValueLabel;

    void readAttribute(const Entry& attribute) override;
    void readChild(const Entry& child) override;
    bool readChildNode(const XmlNode& child) override;
    void write(Tree& element) const;
    // A copy with the design of the widget's own type, its parameter table and
    // the labels that type carries.
    std::unique_ptr<WidgetInfo> clone() const;

    // The design record held for a type (null when none).
    WidgetDesign* design(int widgetType) const;
    // The design of the widget's own type.
    WidgetDesign* design() const { return design(WidgetType); }
    template <class D>
    D* design() const
    {
        return dynamic_cast<D*>(design(D::widgetTypeNumber));
    }
    // Puts the design in the place of its type; the design held there is
    // deleted. Null empties the place of the widget's own type.
    void setDesign(std::unique_ptr<WidgetDesign> design);
    void setWidgetLabelInfo(std::unique_ptr<WidgetLabelInfo> label) { Label.reset(std::move(label)); }
    void setWidgetValueLabelInfo(std::unique_ptr<WidgetValueLabelInfo> label) { ValueLabel.reset(std::move(label)); }

    // Resets every parameter slot assigned to the device.
    void clearParametersOfDevice(std::uint32_t deviceId);
    void replacePageJumpTarget(std::int32_t oldPageId, std::int32_t newPageId);
    // Detaches the settings image from the design of the widget's own type.
    void detachSettingsImage(std::int32_t imageId);

    static const XmlSchema<WidgetInfo>& schema();

private:
    // The design, parameter and label children, from a subtree or from the
    // parsed document; false for any other child.
    template <class Node>
    bool readRecordChild(const std::string& name, const Node& element);
    template <class Node>
    void readDesign(const Node& element);
    template <class R, class Node>
    static void readOwned(Owned<R>& record, const Node& element);
    void writeDesigns(Tree& element, std::initializer_list<int> types) const;

    std::array<Owned<WidgetDesign>, WIDGETTYPE_COUNT> m_designs;
};

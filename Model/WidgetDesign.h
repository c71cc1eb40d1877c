#pragma once

#include "Model/BaseXML.h"
#include "Model/ImageInfoRef.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// The type-specific design record of a widget (a button's shape and texts, a
// meter's colours, ...). A widget uses the design of its own widget type.
class WidgetDesign : public BaseXML
{
public:
    virtual int widgetType() const = 0;
    virtual std::unique_ptr<WidgetDesign> cloneDesign() const = 0;
    // Writes the design's attributes and children into its "Design" element.
    virtual void writeDesign(Tree& designElement) const = 0;

    // The design's image references, in the order in which image use is
    // looked up and settings images are detached. Designs without images
    // keep this default.
    virtual std::vector<ImageInfoRef*> imageReferences() const { return {}; }

    // Resets the design's references to the settings image `imageId`, which
    // is being removed from the project.
    void detachSettingsImage(std::int32_t imageId) const
    {
        for (ImageInfoRef* image : imageReferences())
            image->initializeBySettingsImageId(imageId);
    }
    // Moves a page jump from page `oldId` to `newId`; only page-control
    // buttons jump.
    virtual void replacePageJumpTarget(std::int32_t /*oldId*/, std::int32_t /*newId*/) {}

    std::unique_ptr<WidgetDesign> clone() const { return cloneDesign(); }
};

// The design record of widget type `Type`, read, written and cloned through
// T's schema. `Base` is WidgetDesign or a shared design base class.
template <class T, class Base, int Type>
class DesignRecord : public SchemaRecord<T, Base>
{
public:
    static constexpr int widgetTypeNumber = Type;

    int widgetType() const override { return Type; }
    std::unique_ptr<WidgetDesign> cloneDesign() const override { return SchemaRecord<T, Base>::clone(); }
    void writeDesign(BaseXML::Tree& designElement) const override { SchemaRecord<T, Base>::write(designElement); }
};

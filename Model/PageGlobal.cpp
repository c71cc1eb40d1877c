/*
 * Builds the XML schema of a page's settings on first use and shares it afterwards.
 */
#include "Model/PageGlobal.h"

#include "Model/Enumerations.h"
#include "Model/SizeElement.h"

const XmlSchema<PageGlobal>& PageGlobal::schema()
{
    using S = XmlSchema<PageGlobal>;
    static const S schema = [] {
        S s;
        // The size item is added by a helper that works on a named schema, hence the lambda around
        // the chained calls.
        addSizeElement(s);
        s.enumeration("DisplayAspectRatio", S::Element, &PageGlobal::DisplayAspectRatio, aspectRatioFromString,
                      aspectRatioToString)
            .text("DisplaySize", S::Element, &PageGlobal::DisplaySize)
            .object("Background", &PageGlobal::Background)
            .object("Grid", &PageGlobal::Grid)
            .text("Comment", S::Element, &PageGlobal::Comment);
        return s;
    }();
    return schema;
}

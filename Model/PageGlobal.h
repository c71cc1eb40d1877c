/*
 * Holds the size, display, background, grid and comment of a page, with the defaults a new page
 * starts from.
 */
#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/GridInfo.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The settings of one page.
class PageGlobal : public SchemaRecord<PageGlobal>
{
public:
    std::int32_t Width = 1024;
    std::int32_t Height = 768;
    std::int32_t DisplayAspectRatio = 0; // ASPECTRATIO, 3:2
    // Kept as text, so no number conversion can alter it.
    std::string DisplaySize = "12.3";
    // Starts non-null but can be emptied, so test it before use.
    Owned<BackgroundInfo> Background = makeOwned<BackgroundInfo>();
    Owned<GridInfo> Grid = makeOwned<GridInfo>();
    std::string Comment;

    std::string getComment() const { return Comment; }

    static const XmlSchema<PageGlobal>& schema();
};

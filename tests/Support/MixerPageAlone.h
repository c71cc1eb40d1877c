#pragma once

// The demo project cut down to its mixer page, emptied: a file of one page
// that a test or a bench fills with the widgets it measures.
#include "Model/ProjectConfig.h"
#include "tools/demofile/DemoProject.h"

#include <algorithm>
#include <memory>

namespace MixerPageAlone {

inline std::unique_ptr<ProjectConfig> build()
{
    auto config = DemoProject::build();
    PagesInfo& pages = *config->Controllers->panels.front()->Pages;
    pages.pages.erase(std::remove_if(pages.pages.begin(), pages.pages.end(),
                                     [](const auto& page) { return page->PageId != DemoProject::MixerPageId; }),
                      pages.pages.end());
    pages.PageOrder = {DemoProject::MixerPageId};
    pages.HomePage = DemoProject::MixerPageId;
    pages.pages.front()->Widgets->widgets.clear();
    return config;
}

// The one page of a project `build` made.
inline PageInfo& page(const ProjectConfig& config)
{
    return *config.Controllers->panels.front()->Pages->pages.front();
}

} // namespace MixerPageAlone

#pragma once

#include "Model/DictionaryType.h"

class Page;

// Fills a page with its widgets: creates each through the widget factory
// registry, lays an input filter over the read-only ones and asks the
// controller once per bound device for its state, so new widgets show it at
// once. GUI thread.
class Foreground
{
public:
    explicit Foreground(Page* page);
    virtual ~Foreground() = default;

    void build(const DictionaryTypeList& widgets);

private:
    Page* m_page;
};

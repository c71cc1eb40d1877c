#pragma once

#include <functional>
#include <string>

// What the property-key table takes from the running application when it is
// built: the catalogue lookup for the two defaults that are translated texts,
// and the placeholder shown for unset pass codes. The defaults hold the
// English catalogue texts and the built-in placeholder.
struct PropertyKeyTableSettings
{
    std::function<std::string(const std::string& resourceId)> translate;
    std::string passCodePlaceholder;

    static PropertyKeyTableSettings defaults();
};

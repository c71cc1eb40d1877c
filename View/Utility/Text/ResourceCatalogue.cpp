/*
 * Makes the embedded resources readable and loads the English translator from them; loading
 * registers the resources itself first.
 */
#include "View/Utility/Text/ResourceCatalogue.h"

#include <mutex>

// The resource initialiser is declared in the global namespace.
static void registerKioskResources()
{
    Q_INIT_RESOURCE(kiosk_resources);
}

void ResourceCatalogue::initialize()
{
    static std::once_flag once;
    // A thread that arrives during the first call waits here until registration has finished.
    std::call_once(once, registerKioskResources);
}

std::unique_ptr<QTranslator> ResourceCatalogue::loadTranslator()
{
    initialize();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/resource_strings_en")))
        return nullptr;
    return translator;
}

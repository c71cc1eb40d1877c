#pragma once

#include <QTranslator>

#include <memory>

// The embedded resources (pictures, the application font and the English
// catalogue ":/resource_strings_en") and the translator built from it.
class ResourceCatalogue
{
public:
    // Registers the embedded resources with the toolkit; only the first call
    // does anything. Everything that reads a ":/" path calls it first.
    static void initialize();

    // A translator loaded with the catalogue, for the caller to install and
    // keep; null when the catalogue cannot be loaded.
    static std::unique_ptr<QTranslator> loadTranslator();
};

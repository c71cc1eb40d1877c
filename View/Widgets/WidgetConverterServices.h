#pragma once

// Installs the widget layer's services into the model's converters
// (ConverterServices): the widget-properties converter and the parameter
// address policy. The application object does it at start; tests that
// convert pages without one call it themselves. Safe to call more than once.
class WidgetConverterServices
{
public:
    static void install();
};

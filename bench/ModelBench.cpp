/*
 * Times four model operations with Google Benchmark: filling and copying a property dictionary,
 * turning a gradient name into its number and back, classifying property keys, and parsing an
 * integer. Results go to DoNotOptimize so the compiler cannot drop the work.
 */
#include "Model/DictionaryType.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeyTable.h"
#include "Model/XmlValues.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Filling a widget-sized dictionary and copying it, as the page build does
// for every widget.
void BM_DictionaryFillAndCopy(benchmark::State& state)
{
    for (auto _ : state) {
        DictionaryType properties;
        for (std::uint16_t key = WIDGET_GENERAL_NAME; key < WIDGET_GENERAL_NAME + 120; ++key)
            properties.set(key, 0, static_cast<int>(key));
        // Sixteen slots share one key; the 30-character text exceeds the usual inline string
        // buffers, so copies normally allocate.
        for (unsigned slot = 0; slot < 16; ++slot)
            properties.set(WIDGET_CONTROL_PARAMETERADDRESS, slot, std::string("MIXER:Current/InCh/Fader/Level"));
        DictionaryType copy = properties;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_DictionaryFillAndCopy);

void BM_EnumerationRoundTrip(benchmark::State& state)
{
    const std::string name = "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT";
    for (auto _ : state) {
        const int value = gradientFromString(name);
        benchmark::DoNotOptimize(gradientToString(value));
    }
}
BENCHMARK(BM_EnumerationRoundTrip);

void BM_PropertyKeyLookup(benchmark::State& state)
{
    // Called before the loop so that any first-use setup stays untimed.
    Common::propertyKeyTable();
    for (auto _ : state) {
        // The bound is inclusive; a LISTDATA_11 of 65535 would wrap key to 0 and never end.
        for (std::uint16_t key = WIDGET_RAWVALUE; key <= LISTDATA_11; ++key)
            benchmark::DoNotOptimize(Common::isRangeDerivedProperty(key));
    }
}
BENCHMARK(BM_PropertyKeyLookup);

void BM_StrictIntegerText(benchmark::State& state)
{
    // Lowest 32-bit value: its magnitude, 2147483648, does not fit a positive int.
    for (auto _ : state)
        benchmark::DoNotOptimize(parseIntOrThrow("-2147483648"));
}
BENCHMARK(BM_StrictIntegerText);

} // namespace

BENCHMARK_MAIN();

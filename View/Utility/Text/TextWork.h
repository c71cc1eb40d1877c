#pragma once

#include <QtGlobal>

// What the page widgets spend on their texts, counted for the program's
// whole run so that tests and benches can tell the work apart from its
// time: characters shaped to measure them, and text layouts made with the
// characters they hold. GUI thread, where all of that runs.
class TextWork
{
public:
    struct Totals
    {
        qint64 measuredCharacters = 0;
        qint64 layouts = 0;
        qint64 laidOutCharacters = 0;
    };

    static const Totals& totals() { return counted(); }

    static void measured(int characters) { counted().measuredCharacters += characters; }
    static void laidOut(int characters)
    {
        ++counted().layouts;
        counted().laidOutCharacters += characters;
    }

private:
    static Totals& counted();
};

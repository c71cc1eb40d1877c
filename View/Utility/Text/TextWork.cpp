/*
 * Holds the single set of totals, starting at zero, that all counting calls share.
 */
#include "View/Utility/Text/TextWork.h"

TextWork::Totals& TextWork::counted()
{
    static Totals totals;
    return totals;
}

#pragma once

#include "DeviceSpec/SpecTypes.h"

#include <string>
#include <vector>

namespace Device {

// The numeric view of the display texts of an "Input" value-table entry:
// the texts that are numbers (with or without the unit), each with its own
// position in the list, and the texts at both ends of the list that are not
// finite numbers (labels such as "Off" or "-inf").
//
// A typed or received value text is placed at the display text whose number
// is nearest to it; values beyond the numbers go to the end of the list on
// that side, so that a label there (for example "Off" below the lowest level)
// is found. Lists written from high to low work the same way.
class InputScale
{
public:
    InputScale() = default;

    // Builds the view of `texts` read with `unit`. An infinite number that is
    // neither the first nor the last text is reported; the view then has no
    // numbers, while its labels still work.
    static InputScale build(const TextList& texts, const std::string& unit);

    // The position of the display text that `text` selects, or -1:
    // - a numeric text (read with `unit` and `siPrefix` as default prefix)
    //   selects the nearest number; a tie goes to the higher number;
    // - any other text, after a trailing unit is removed (letter case
    //   ignored), selects the label it equals exactly; a text that is only
    //   the unit selects an end whose text is a number (its label is empty).
    // An empty text, a not-a-number and a view without numbers select
    // nothing.
    int indexOf(const std::string& text, const std::string& unit, char siPrefix) const;


private:
    struct Point
    {
        double value;
        int position;
    };

    void readNumbers(const TextList& texts, const std::string& unit);
    void readLabels(const TextList& texts, const std::string& unit);
    int numericIndex(double value) const;
    int labelIndex(const std::string& text, const std::string& unit) const;

    std::vector<Point> m_points; // ascending by value
    std::string m_firstLabel;    // empty when the first text is a finite number
    std::string m_lastLabel;     // likewise for the last text
    int m_lastPosition = -1;
    int m_lowEnd = -1;  // the end of the list on the side of the lowest number
    int m_highEnd = -1; // the end on the side of the highest number
};

} // namespace Device

#pragma once

#include <QPixmap>

#include <string>
#include <utility>

// One button of a transport row: the caller's id (answered by hit tests),
// its pressed state, its SVG icon and the icon tinted for both looks.
struct TransportButton
{
    TransportButton(int buttonId, int pressedState, std::string path)
        : id(buttonId)
        , pressed(pressedState)
        , iconPath(std::move(path))
    {
    }

    int id;
    int pressed; // non-zero: draw the pressed look
    std::string iconPath;
    QPixmap normalPixmap;
    QPixmap pressedPixmap;
};

#pragma once

#include <QByteArray>

// A GIF whose logical screen is width x height, holding one 1 x 1 picture:
// a few dozen bytes.
inline QByteArray screenGif(int width, int height)
{
    QByteArray bytes("GIF89a");
    const auto little16 = [&bytes](int value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char((value >> 8) & 0xFF));
    };
    little16(width);
    little16(height);
    // A global colour table of two colours.
    bytes.append(char(0x80));
    bytes.append(char(0));
    bytes.append(char(0));
    bytes.append(QByteArray("\x30\x90\x60\x00\x00\x00", 6));
    // One image of 1 x 1 at the corner, LZW minimum code size 2.
    bytes.append(char(0x2C));
    little16(0);
    little16(0);
    little16(1);
    little16(1);
    bytes.append(char(0));
    bytes.append(QByteArray("\x02\x02\x44\x01\x00", 5));
    bytes.append(char(0x3B));
    return bytes;
}

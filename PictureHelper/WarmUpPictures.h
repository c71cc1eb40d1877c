#pragma once

#include <QByteArray>

#include <vector>

// Tiny pictures of every allowed format (PNG, JPEG, BMP), embedded in the
// helper: it decodes each through its real decode road while it warms up,
// so that every reader and table it needs is loaded before it confines
// itself, without a writer or a file.
class WarmUpPictures
{
public:
    struct Picture
    {
        const char* format;
        QByteArray bytes;
    };

    static std::vector<Picture> all();
};

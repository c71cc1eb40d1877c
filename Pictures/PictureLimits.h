#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What every picture of a controller file (or any picture file the
// operator chooses) is held to, wherever it is read: the limits of its
// bytes and of the size it declares, and how a read ends. The pictures are
// decoded only apart from the kiosk, by the picture helper
// (dodazevuvPictureHelper, with its own decoding library); the kiosk reads
// a picture file's bytes and hands them over.
namespace Common {

// Ok: decoded. Unreadable: the bytes are no picture of an allowed format,
// or are damaged (or whatever decoded them ended or ran out of time).
// TooLarge: over the limits, or over the bound of the size it is shown
// at. NoMemory: the memory left could not hold it (tried again later).
// Unavailable: nothing could decode it now (no helper could be started):
// missing for now, asked again when it is shown anew.
enum class PictureCheck { Ok, Unreadable, TooLarge, NoMemory, Unavailable };

// The images of a project hold less than this many bytes in all.
constexpr qint64 projectImagesSizeLimit = 134217728;

// Limits: the stored bytes below the project's total image limit; each side
// at most maximumPictureSide pixels and at most maximumPicturePixels pixels
// in all.
constexpr qint64 maximumPictureBytes = projectImagesSizeLimit;
constexpr int maximumPictureSide = 16384;
constexpr qint64 maximumPicturePixels = 64LL * 1024 * 1024;

// The bound of a decode: at most this many times the pixels kept (in
// pixels of 32 bits), and never less than decodeFloorPixels, so that any
// picture up to that size decodes whatever size it is shown at.
constexpr qint64 maximumDecodeShare = 4;
constexpr qint64 decodeFloorPixels = 16LL * 1024 * 1024;

// Reads the bytes of a picture file within the byte limit (nothing is
// decoded): Unreadable when the file cannot be read or is empty.
PictureCheck readPictureFileBytes(const QString& path, QByteArray& bytes);

} // namespace Common

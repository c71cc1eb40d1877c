#pragma once

#include <QByteArray>
#include <QJsonDocument>

// Reads a JSON text that comes from outside (a peer's message, a dropped
// payload) and refuses one in which an object names a key twice.
//
// Qt's parser keeps the last of two equal keys, but when the first held an
// object or an array, that value's storage is never freed: a peer repeating
// such messages would make the program grow without end. Such a text is
// refused before it reaches the parser; keys are compared as the parser
// reads them, so "\u0061" and "a" are the same key.
class JsonDocumentReader
{
public:
    // The document, or a null one when the text is not JSON or an object in
    // it names a key twice.
    static QJsonDocument read(const QByteArray& text);

    // Whether an object of the text names a key twice. Only the structure
    // is followed; a text that is not JSON may answer either way (the parser
    // refuses it after).
    static bool namesAKeyTwice(const QByteArray& text);
};

#pragma once

#include <QString>

class QLabel;
class QWidget;

// Text shown where Qt would guess between plain and rich text, made to show
// literally. Names, captions, values and paths from a controller file or a
// device are outside input: as rich text, an "<img src=...>" in one would
// have Qt read a picture file in the kiosk's own process, and "<b>" or
// "&amp;" would not show as typed. GUI thread.
namespace Common {

// A label that shows its text as plain text, whatever it holds.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);

// The text as a tool tip (or What's This) that shows it literally. Qt takes
// a tool tip for rich text when Qt::mightBeRichText says it may be; such a
// text comes back escaped inside rich text that keeps its white space and
// line breaks, any other unchanged, so that it shows exactly as before.
QString plainToolTip(const QString& text);

// The text as a menu entry's text that shows it literally: an ampersand
// would otherwise mark the next character as the entry's shortcut and not
// show.
QString plainActionText(const QString& text);

} // namespace Common

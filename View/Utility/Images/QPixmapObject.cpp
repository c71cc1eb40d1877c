/*
 * Copies the pixmap in and hands the parent to QObject.
 */
#include "View/Utility/Images/QPixmapObject.h"

QPixmapObject::QPixmapObject(const QPixmap& pixmap, QObject* parent) : QObject(parent), m_pixmap(pixmap) {}

#pragma once

#include "Model/ImageTypeIDPair.h"
#include "View/Utility/Images/ScaledPixmapRef.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <string>

class IPainterBackgroundDelegate;
class QPainter;
class QPixmap;

// Draws the filled body of a page item: a base colour, an optional gradient
// sheen chosen by a gradient style id, an optional darkening overlay while
// pressed and an optional picture fitted by an expansion mode, all clipped to
// the item's shape. The picture is asked for when it is drawn, at the size
// it covers on the device (only the part the rectangle shows), and held
// through the scaled picture cache, within the page's pixmap budget; it is
// decoded off the GUI thread, and until it lands the body is drawn without
// it and the delegate is told when it comes (pictureLanded).
//
// The painter pattern: the owning item creates the painter with one of its
// delegate interfaces and deletes it; update() asks the delegate for every
// input and caches what drawing needs (brushes included); paint() draws from
// the cache only, between save and restore. GUI thread.
class PainterBackground
{
public:
    explicit PainterBackground(IPainterBackgroundDelegate* delegate);
    virtual ~PainterBackground();

    void update();
    void paint(QPainter* painter);
    // Where the picture drawn without, while it is decoded, is drawn once it
    // lands (item coordinates).
    const QRectF& pendingTarget() const { return m_pendingTarget; }
    // The part the body fills with fully opaque pixels: its shape, when its
    // base colour is opaque (a sheen, the pressed shade and the picture are
    // drawn over it); else nothing.
    QPainterPath opaqueArea() const;

private:
    void buildGradientBrushes();
    void buildOverlayBrush();
    bool hasPicture() const;
    // The picture to draw at the painter's scale, or null; `target` is where
    // it is drawn, in item coordinates (only the part the rectangle shows of
    // a picture larger than it is decoded).
    const QPixmap* picture(const QPainter& painter, QRectF& target);
    static QSizeF pictureScale(const QPainter& painter, double resolution);
    // The device pixels of `target` (item coordinates) that show: the
    // painter's device (a layer drawn for what shows of its widget, the
    // screen) and, in a page view's paint, what shows of the item.
    static std::int64_t shownPixels(const QPainter& painter, const QRectF& target);

    IPainterBackgroundDelegate* const m_delegate;
    QPainterPath m_clipPath;
    QRectF m_rect;
    std::string m_gradientStyle;
    QColor m_baseColor;
    bool m_pressed = false;
    bool m_imageVisible = false;
    ImageTypeIDPair m_image;
    std::string m_expansionMode;
    QBrush m_radialBrush;
    QBrush m_linearBrush;
    QBrush m_overlayBrush;
    ScaledPixmapRef m_scaledImage;
    // Told when the picture drawn without lands: the delegate repaints.
    PictureWaiter m_waiter;
    QRectF m_pendingTarget;
    // The share of the device's resolution a picture drawn straight on the
    // page is made at: lower only after a frame did not fit the budget, full
    // again at a paint that finds room for it at full resolution.
    double m_resolution = 1.0;
};

#pragma once

#include "View/Widgets/ItemWithProperties.h"

#include <QRect>
#include <QSize>
#include <QString>

class IWidgetControl;
class QGraphicsItem;

// A page widget. The page builds it through the widget factory registry,
// adds its graphics item to the scene and from then on talks to it only
// through this interface. GUI thread.
class IWidget : public ItemWithProperties
{
public:
    virtual IWidgetControl* widgetControl() const { return nullptr; }
    // Width / height of the bounding rectangle; 0 for a zero height.
    virtual float aspectRatio() const = 0;
    // What the widget is bound to, for the operator; empty when unbound.
    virtual QString parameterDescription() const = 0;
    virtual QSize minimumSize() const = 0;
    virtual QGraphicsItem* graphicsItem() = 0;
    // Moves and sizes the item and writes position and size back into the
    // properties.
    virtual void setGeometry(const QRect& rect) = 0;
    virtual bool isSelectable() const = 0;
    virtual bool typeFlagA() const = 0;
    virtual bool typeFlagB() const = 0;
    virtual bool hasStatefulIndicator() const = 0;
    virtual bool isNonTouchParameterWidget() const = 0;
    virtual int updateStatusIndicator() = 0;
    virtual void resetParameterValues() = 0;
};

#pragma once

#include "View/Widgets/IPainterLabelDelegate.h"
#include "View/Widgets/WidgetLookReader.h"

#include <functional>

class WidgetBase;

// The caption answers of a widget whose caption stands around its frame:
// every answer comes from the WIDGET_LABEL_ keys of the widget's look (its
// properties unless the widget gives its own reader), and the anchor
// rectangle is the widget's rectangle grown by its drawn border width on
// every side. The widget owns one and hands it to its PainterLabel. GUI
// thread.
class FramedLabelDelegate : public IPainterLabelDelegate
{
public:
    // `size` gives the widget's width and height.
    FramedLabelDelegate(WidgetLookReader look, std::function<QSize()> size);

    bool isLabelVisible(PainterLabel*) override;
    int labelMargin(PainterLabel*) override;
    QRect labelRect(PainterLabel*) override;
    QString labelFont(PainterLabel*) override;
    QString labelText(PainterLabel*) override;
    QColor labelColor(PainterLabel*) override;
    std::string labelPosition(PainterLabel*) override;
    std::string labelAlignment(PainterLabel*) override;

private:
    WidgetLookReader m_look;
    std::function<QSize()> m_size;
};

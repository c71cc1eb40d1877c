#pragma once

#include "View/Widgets/IPainterLabelDelegate.h"

#include <functional>

class WidgetBase;

// The caption answers of a widget whose caption stands around its frame:
// every answer comes from the widget's WIDGET_LABEL_ keys, and the anchor
// rectangle is the widget's rectangle grown by its drawn border width on
// every side. The widget owns one and hands it to its PainterLabel. GUI
// thread.
class FramedLabelDelegate : public IPainterLabelDelegate
{
public:
    // `size` gives the widget's width and height.
    FramedLabelDelegate(const WidgetBase& widget, std::function<QSize()> size);

    bool isLabelVisible(PainterLabel*) override;
    int labelMargin(PainterLabel*) override;
    QRect labelRect(PainterLabel*) override;
    QString labelFont(PainterLabel*) override;
    QString labelText(PainterLabel*) override;
    QColor labelColor(PainterLabel*) override;
    std::string labelPosition(PainterLabel*) override;
    std::string labelAlignment(PainterLabel*) override;

private:
    const WidgetBase& m_widget;
    std::function<QSize()> m_size;
};

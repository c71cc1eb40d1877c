#pragma once

#include "View/Widgets/IPainterLabelDelegate.h"
#include "View/Widgets/IPainterValueLabelDelegate.h"

#include <QRect>
#include <QString>

#include <functional>

class WidgetBase;

// The caption (WIDGET_LABEL_ keys) and the value caption (WIDGET_VALUELABEL_
// keys) of a widget, answered from its properties for the painters. Both
// lie around the widget's caption rectangle; the value caption's text comes
// from the widget. GUI thread.
class WidgetCaptions : public IPainterLabelDelegate, public IPainterValueLabelDelegate
{
public:
    WidgetCaptions(const WidgetBase& widget, std::function<QRect()> rect, std::function<QString()> valueText = {});

    bool isLabelVisible(PainterLabel*) override;
    int labelMargin(PainterLabel*) override;
    QRect labelRect(PainterLabel*) override { return m_rect(); }
    QString labelFont(PainterLabel*) override;
    QString labelText(PainterLabel*) override;
    QColor labelColor(PainterLabel*) override;
    std::string labelPosition(PainterLabel*) override;
    std::string labelAlignment(PainterLabel*) override;

    bool isValueLabelVisible(PainterValueLabel*) override;
    int valueLabelMargin(PainterValueLabel*) override;
    QRect valueLabelRect(PainterValueLabel*) override { return m_rect(); }
    QString valueLabelFont(PainterValueLabel*) override;
    QString valueLabelText(PainterValueLabel*) override;
    QColor valueLabelColor(PainterValueLabel*) override;
    std::string valueLabelPosition(PainterValueLabel*) override;
    std::string valueLabelAlignment(PainterValueLabel*) override;

private:
    const WidgetBase& m_widget;
    std::function<QRect()> m_rect;
    std::function<QString()> m_valueText;
};

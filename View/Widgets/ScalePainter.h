#pragma once

#include <QFont>

#include <map>
#include <string>
#include <vector>

class PictureWaiter;
class QPainter;
class WidgetBase;

// Draws the scale beside the bar of a slider or a meter from the widget's
// scale keys: major, middle and minor marks across the free space on one or
// both sides of the bar, their texts outside the widget's rectangle, or the
// scale picture instead of marks. The first side is above a horizontal bar
// whose maximum is at the right, below one whose maximum is at the left,
// and left of a vertical bar; the second side is the opposite one.
class ScalePainter
{
public:
    // Where the bar lies in its widget.
    struct Bar
    {
        int direction = 2; // 0 horizontal, maximum right; 1 horizontal, maximum left; 2 vertical
        int width = 0;     // the widget
        int height = 0;
        int start = 0; // along the bar: its two ends and its length
        int end = 0;
        int length = 0;
        int offset = 0; // the free space across on each side of the bar
        int barWidth = 0;
    };
    // A mark's coordinate along the bar, and its text.
    struct Mark
    {
        double at;
        std::string text;
    };
    using Marks = std::vector<Mark>;

    // `waiter`: told when a scale picture drawn without (being decoded)
    // lands.
    ScalePainter(const WidgetBase& widget, const QFont& font, const PictureWaiter* waiter = nullptr);

    // The sides WIDGET_SCALE_POSITION names.
    void paint(QPainter& painter, const Bar& bar, const Marks& major, const Marks& middle, const Marks& minor) const;
    // How far the texts of the major and middle marks (position -> text)
    // reach out of the widget: the widest with its padding, or the text
    // height, whichever is larger; 0 without texts.
    double textExtent(const std::map<int, std::string>& major, const std::map<int, std::string>& middle) const;

private:
    void paintSide(QPainter& painter, const Bar& bar, bool secondSide, bool withTexts, const Marks& major,
                   const Marks& middle, const Marks& minor) const;

    const WidgetBase& m_widget;
    const QFont& m_font;
    const PictureWaiter* m_waiter;
};

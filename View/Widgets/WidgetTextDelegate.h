#pragma once

#include "View/Widgets/IPainterTextDelegate.h"
#include "View/Widgets/WidgetLookReader.h"

#include <functional>

class WidgetBase;

// The inner-text answers of a widget, read from its look (its properties
// unless the widget gives its own reader): whether the text shows, its
// colour and its words from the ON keys (or the OFF keys), and the font,
// alignment and direction every face shares, clipped to the widget's
// outline. The widget owns one per face and hands it to that face's
// PainterText. GUI thread.
class WidgetTextDelegate : public IPainterTextDelegate
{
public:
    using Outline = std::function<QPainterPath()>;
    using Rect = std::function<QRectF()>;

    WidgetTextDelegate(WidgetLookReader look, Outline outline, Rect rect);

    // The OFF face: its visibility, colour and words from the OFF keys.
    void setOffFace() { m_offFace = true; }
    // The text shows whatever the face's visible key says.
    void setAlwaysVisible() { m_alwaysVisible = true; }
    // The words from elsewhere than the face's text key.
    void setTextSource(std::function<QString()> text) { m_text = std::move(text); }

    QPainterPath textPath(PainterText*) override { return m_outline(); }
    QRectF textRect(PainterText*) override { return m_rect(); }
    bool isTextVisible(PainterText*) override;
    QColor textColor(PainterText*) override;
    QString textFont(PainterText*) override;
    QString text(PainterText*) override;
    std::string textHorizontalAlignment(PainterText*) override;
    std::string textVerticalAlignment(PainterText*) override;
    std::string textDirection(PainterText*) override;

private:
    DictionaryType::Key faceKey(DictionaryType::Key on, DictionaryType::Key off) const { return m_offFace ? off : on; }

    WidgetLookReader m_look;
    Outline m_outline;
    Rect m_rect;
    std::function<QString()> m_text;
    bool m_offFace = false;
    bool m_alwaysVisible = false;
};

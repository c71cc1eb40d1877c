#pragma once

#include "View/Widgets/IPainterTextDelegate.h"
#include "View/Widgets/ITransportTemplate.h"

#include <memory>

class ITransportDelegate;
class PainterText;

// The offline face of a transport panel: "Device is offline" in the button
// colour, centred, its font growing with the panel's width as far as the
// message fits the panel on one line. The ratio of font size to width is
// fixed by this face's first request with a width, so that the text keeps
// its proportion when the panel is resized; a panel without width keeps the
// ratio unset. It ignores the pointer and the
// records. GUI thread.
class OfflineTransportWidget : public ITransportTemplate, public IPainterTextDelegate
{
public:
    explicit OfflineTransportWidget(ITransportDelegate* delegate);
    ~OfflineTransportWidget() override;

    void paint(QPainter* painter) override;
    void pressAt(const QPointF&) override {}
    void moveAt(const QPointF&) override {}
    void releaseAt(const QPointF&) override {}
    void refresh() override;
    void transportInfoChanged(int, const DictionaryType&) override {}

    QPainterPath textPath(PainterText*) override;
    QRectF textRect(PainterText*) override;
    bool isTextVisible(PainterText*) override { return true; }
    QColor textColor(PainterText*) override;
    QString textFont(PainterText*) override;
    QString text(PainterText*) override;
    std::string textHorizontalAlignment(PainterText*) override;
    std::string textVerticalAlignment(PainterText*) override;
    std::string textDirection(PainterText*) override;

private:
    static QString fontText(int size);
    int fittedSize(int size, const QRectF& rect);

    ITransportDelegate* const m_delegate;
    std::unique_ptr<PainterText> m_text;
    float m_ratio = 0;
};

#pragma once

#include "View/Widgets/IPainterTransportButtonsDelegate.h"
#include "View/Widgets/ITransportTemplate.h"

#include <memory>
#include <vector>

class ITransportDelegate;
class PainterTransportButtons;

// The buttons face of a transport panel: the buttons the player offers, in
// the order Repeat, Prev, Play, Pause, Stop, Next, Shuffle, each id being the
// transport command its tap sends. It has no buttons (draws nothing, hits
// nothing) until the first record for parameter index 0. GUI thread.
class SDTransportWidget : public ITransportTemplate, public IPainterTransportButtonsDelegate
{
public:
    struct ButtonKind
    {
        int id;
        const char* iconPath;
        int flag; // the record's flag n (1..7) that offers the button
    };
    // The seven buttons in row order.
    static const std::vector<ButtonKind>& buttonKinds();

    explicit SDTransportWidget(ITransportDelegate* delegate);
    ~SDTransportWidget() override;

    void paint(QPainter* painter) override;
    void pressAt(const QPointF& point) override;
    void moveAt(const QPointF& point) override;
    void releaseAt(const QPointF& point) override;
    void refresh() override;
    void transportInfoChanged(int index, const DictionaryType& record) override;

    QColor transportButtonsColor(PainterTransportButtons*) override;
    QRectF transportButtonsRect() override;

    // Null until the first record.
    PainterTransportButtons* buttons() const { return m_painter.get(); }

private:
    int buttonAt(const QPointF& point) const;

    ITransportDelegate* const m_delegate;
    std::unique_ptr<PainterTransportButtons> m_painter;
    int m_lastPressedId = -1;
};

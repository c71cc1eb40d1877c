#include "View/Widgets/OfflineTransportWidget.h"

#include "View/Utility/Text/MeasurementUnits.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/ITransportDelegate.h"
#include "View/Widgets/PainterText.h"

OfflineTransportWidget::OfflineTransportWidget(ITransportDelegate* delegate)
    : m_delegate(delegate)
    , m_text(std::make_unique<PainterText>(this))
{
}

OfflineTransportWidget::~OfflineTransportWidget() = default;

void OfflineTransportWidget::paint(QPainter* painter)
{
    m_text->paint(painter);
}

void OfflineTransportWidget::refresh()
{
    m_text->update();
}

QPainterPath OfflineTransportWidget::textPath(PainterText*)
{
    return m_delegate->transportPath(false);
}

QRectF OfflineTransportWidget::textRect(PainterText*)
{
    return m_delegate->transportRect();
}

QColor OfflineTransportWidget::textColor(PainterText*)
{
    return m_delegate->buttonColor();
}

QString OfflineTransportWidget::textFont(PainterText*)
{
    const double width = m_delegate->transportRect().width();
    if (m_ratio <= 0 && width > 0) {
        const double reference = Common::centimetersToPixels(0.28, Common::currentDisplaySizeText(),
                                                             Common::currentAspectRatioText());
        m_ratio = static_cast<float>(reference / width);
    }
    return QStringLiteral("Noto Sans CJK JP Regular,%1,-1,5,50,0,0,0,0,0").arg(int(width * m_ratio));
}

QString OfflineTransportWidget::text(PainterText*)
{
    return Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_OFFLINEMESSAGE"));
}

std::string OfflineTransportWidget::textHorizontalAlignment(PainterText*)
{
    return "ID_RESSTR_LISTS_HALIGNMENT_CENTER";
}

std::string OfflineTransportWidget::textVerticalAlignment(PainterText*)
{
    return "ID_RESSTR_LISTS_VALIGNMENT_CENTER";
}

std::string OfflineTransportWidget::textDirection(PainterText*)
{
    return "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES";
}

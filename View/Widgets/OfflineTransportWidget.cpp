#include "View/Widgets/OfflineTransportWidget.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextWork.h"
#include "View/Widgets/ITransportDelegate.h"
#include "View/Widgets/PainterText.h"

#include <QFontMetricsF>

#include <algorithm>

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
    const QRectF rect = m_delegate->transportRect();
    const double width = rect.width();
    if (m_ratio <= 0 && width > 0) {
        const double reference = Common::centimetersToPixels(0.28, Common::currentDisplaySizeText(),
                                                             Common::currentAspectRatioText());
        m_ratio = static_cast<float>(reference / width);
    }
    return fontText(fittedSize(int(width * m_ratio), rect));
}

QString OfflineTransportWidget::fontText(int size)
{
    return QStringLiteral("Noto Sans CJK JP Regular,%1,-1,5,50,0,0,0,0,0").arg(size);
}

// The size grows with the panel's width alone, so a row wider than the panel
// the ratio was taken from, or a font wider than the one it was meant for,
// would cut the message. The size shrinks until the message fits one line
// inside the text margins: a first guess in proportion to the overflow,
// then a few single steps for what rounding leaves.
int OfflineTransportWidget::fittedSize(int size, const QRectF& rect)
{
    const QString message = text(nullptr);
    const double room = rect.width() - 2 * PainterText::InnerMargin;
    const double height = rect.height() - 2 * PainterText::InnerMargin;
    if (size <= 1 || room <= 0 || height <= 0 || message.isEmpty())
        return size;
    const auto overflow = [&](int points) {
        const QFontMetricsF metrics(Common::fontFromString(fontText(points)));
        TextWork::measured(message.size());
        return std::max(metrics.horizontalAdvance(message) / room, metrics.height() / height);
    };
    double over = overflow(size);
    if (over <= 1)
        return size;
    size = std::max(1, static_cast<int>(size / over));
    for (int step = 0; step < 8 && size > 1 && overflow(size) > 1; ++step)
        --size;
    return size;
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

#pragma once

#include "Model/PropertyKeys.h"
#include "View/Widgets/ControlParameter.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/DisplayFrame.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetControlBase.h"
#include "tests/Support/RecordingControllerLink.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QListView>
#include <QTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace WidgetTest {

// Renders a drawing on a fresh image filled with the background.
inline QImage render(const QSize& size, const std::function<void(QPainter&)>& draw,
                     const QColor& background = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

// The smallest rectangle holding every pixel that differs from the background.
inline QRect drawnBounds(const QImage& image, const QColor& background = Qt::white)
{
    QRect bounds;
    const QRgb plain = background.rgba();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != plain)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// How many pixels two images differ in; every pixel of the larger when
// their sizes differ.
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return differing;
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline int brightness(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() + c.green() + c.blue();
}

// Processes queued calls until the condition holds or the time-out passes
// (two seconds unless given).
inline bool processUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = std::chrono::seconds(2))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs `whileOpen` inside the modal loop of the pop-up that `open` opens,
// then closes the pop-up if it is still open. False when no pop-up of the
// kind opened.
template <class Popup>
bool withModalPopup(const std::function<void()>& open, const std::function<void(Popup&)>& whileOpen)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<Popup*>(QApplication::activeModalWidget());
        if (!popup)
            return;
        opened = true;
        whileOpen(*popup);
        if (popup->isVisible())
            popup->reject();
    });
    open();
    QCoreApplication::processEvents();
    return opened;
}

// Touches a row of a list view: selects it alone and reports the click.
inline void chooseRow(QListView& view, int row)
{
    const QModelIndex index = view.model()->index(row, 0);
    view.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    Q_EMIT view.clicked(index);
}

// A pointer move with the left button held (QTest's own move does not
// carry a held button to widgets).
inline void dragTo(QWidget* widget, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// The widget of the kind and general name among `widgets`; throws when
// there is none.
template <class Kind, class Widgets>
Kind& widgetNamed(const Widgets& widgets, const std::string& name)
{
    for (const auto& widget : widgets)
        if (anyCastStringOrEmpty(widget->value(WIDGET_GENERAL_NAME)) == name)
            if (auto* found = dynamic_cast<Kind*>(widget.get()))
                return *found;
    throw std::runtime_error("no widget " + name);
}

// Runs the queued calls and hands over the device values waiting for the
// next display frame.
inline void processQueuedCalls()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        DisplayFrame::instance().deliver();
    }
}

// A parameter-bound widget with no drawing of its own: it stores every
// property, applies parameter assignments and shows a status icon.
class BoundTestWidget : public WidgetBase, public IStatusIndicatorDelegate
{
public:
    explicit BoundTestWidget(const DictionaryType& properties)
        : WidgetBase(this)
    {
        applyAllPropertyValues(properties);
        resetParameterValues();
    }

    void propertyChanged(Key key, int index, const boost::any& value) override
    {
        if (key == WIDGET_PARAMETERASSIGNMENT)
            assignParameter(index, anyCastDictionaryOrEmpty(value));
        else
            setProperty(key, index, value);
    }
    float aspectRatio() const override { return 1; }
    QSize minimumSize() const override { return {}; }
    QGraphicsItem* graphicsItem() override { return nullptr; }
    void setGeometry(const QRect&) override {}
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    bool isSelectable() const override { return true; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return true; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    QPoint statusIndicatorPosition(StatusIndicator*) override { return {100, 0}; }
    void statusIndicatorChanged() override { ++statusChanges; }

    int statusChanges = 0;
};

// A control that logs every value it hears, and its device statuses.
class LoggingControl : public WidgetControlBase
{
public:
    using Log = std::function<void(const std::string&)>;

    LoggingControl(IWidget* widget, StatusIndicator* indicator, bool viewStepMode, Log log)
        : WidgetControlBase(widget, indicator, viewStepMode)
        , m_log(std::move(log))
    {
    }
    LoggingControl(IWidget* widget, StatusIndicator* indicator, bool viewStepMode, RecordingControllerLink& link)
        : LoggingControl(widget, indicator, viewStepMode, [&link](const std::string& line) { link.log(line); })
    {
    }
    ~LoggingControl() override { m_log("control destroyed"); }

    void dictionaryValueChanged(ControlParameter*, int index, const DictionaryType&) override
    {
        m_log("dictionary " + std::to_string(index));
    }
    void viewStepValueChanged(ControlParameter*, int index, int value) override
    {
        m_log("viewstep " + std::to_string(index) + " " + std::to_string(value));
    }
    void rawValueChanged(ControlParameter*, int index, int value, const std::string& text) override
    {
        m_log("raw " + std::to_string(index) + " " + std::to_string(value) + " " + text);
    }
    void handlePress(const QPointF&) override {}
    void handleMove(const QPointF&) override {}
    void handleRelease(const QPointF&) override {}
    void setValue(int value) override { parameters()->setValue(value, 0); }
    bool showsValueText() const override { return m_showsValueText; }
    void setShowsValueText(bool shows) { m_showsValueText = shows; }

    using WidgetControlBase::parameters;

protected:
    void deviceStatusChanged(int status) override { m_log("status " + std::to_string(status)); }

private:
    Log m_log;
    bool m_showsValueText = false;
};

// A widget dictionary with one parameter per (device, address, parameter id).
inline DictionaryType boundWidgetProperties(
    const std::vector<std::tuple<int, std::string, std::string>>& parameters)
{
    DictionaryType properties;
    properties.set(WIDGET_GENERAL_TYPE, 0, std::string("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON"));
    for (unsigned i = 0; i < parameters.size(); ++i) {
        properties.set(WIDGET_CONTROL_DEVICEID, i, std::get<0>(parameters[i]));
        properties.set(WIDGET_CONTROL_PARAMETERADDRESS, i, std::get<1>(parameters[i]));
        properties.set(WIDGET_CONTROL_PARAMETERID, i, std::get<2>(parameters[i]));
        properties.set(WIDGET_CONTROL_COMPONENTLABEL, i, std::string());
    }
    return properties;
}

// Records the regions a widget is asked to repaint.
class PaintRegions : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

} // namespace WidgetTest

// One page of 1,000 image widgets: building it (widgets made from their
// property dictionaries through the factory registry and added to a scene)
// and one full paint of the scene offscreen, against the plainest way to put
// the same 1,000 rectangles on a scene: bare QGraphicsRectItems with the
// same geometry and fill colour.

#include "Model/PropertyKeys.h"
#include "View/QZCApplication.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/ImageFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kCellWidth = 48;
constexpr int kCellHeight = 43;
const QSize kPage(kColumns * kCellWidth, kRows * kCellHeight); // 1920 x 1075
const QColor kFill(53, 161, 107);

QRect cell(int index)
{
    return QRect((index % kColumns) * kCellWidth + 2, (index / kColumns) * kCellHeight + 2, kCellWidth - 4,
                 kCellHeight - 4);
}

// The page's widget dictionaries, made once: a plain rectangle with the
// default colour and no text, as a page's decoration would be.
const std::vector<DictionaryType>& imageDictionaries()
{
    static const std::vector<DictionaryType> dictionaries = [] {
        std::vector<DictionaryType> list;
        const DictionaryType defaults = ImageFactory::instance().defaultProperties(0);
        for (int i = 0; i < kColumns * kRows; ++i) {
            DictionaryType properties = defaults;
            const QRect r = cell(i);
            properties.set(WIDGET_APPEARANCE_POSITIONX, 0, r.x());
            properties.set(WIDGET_APPEARANCE_POSITIONY, 0, r.y());
            properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, r.width());
            properties.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, r.height());
            list.push_back(properties);
        }
        return list;
    }();
    return dictionaries;
}

// The scene owns the widgets' graphics items; the page keeps the widgets.
struct ImagePage
{
    ImagePage()
    {
        scene.setSceneRect(QRectF(QPointF(), kPage));
        for (const DictionaryType& properties : imageDictionaries()) {
            std::unique_ptr<IWidget> widget = createWidget(properties, true);
            scene.addItem(widget->graphicsItem());
            widgets.push_back(widget.release());
        }
    }
    QGraphicsScene scene;
    std::vector<IWidget*> widgets; // their items are deleted by the scene
};

struct RectPage
{
    RectPage()
    {
        scene.setSceneRect(QRectF(QPointF(), kPage));
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* item = new QGraphicsRectItem(QRectF(QPointF(), cell(i).size()));
            item->setPos(cell(i).topLeft());
            item->setBrush(kFill);
            item->setPen(Qt::NoPen);
            scene.addItem(item);
        }
    }
    QGraphicsScene scene;
};

void paint(QGraphicsScene& scene, QImage& target)
{
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(), kPage), scene.sceneRect());
}

void BM_BuildImagePage(benchmark::State& state)
{
    imageDictionaries();
    for (auto _ : state) {
        ImagePage page;
        benchmark::DoNotOptimize(page.widgets.data());
    }
}

void BM_BuildRectScene(benchmark::State& state)
{
    for (auto _ : state) {
        RectPage page;
        benchmark::DoNotOptimize(&page.scene);
    }
}

void BM_PaintImagePage(benchmark::State& state)
{
    ImagePage page;
    QImage target(kPage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paint(page.scene, target);
}

void BM_PaintRectScene(benchmark::State& state)
{
    RectPage page;
    QImage target(kPage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paint(page.scene, target);
}

BENCHMARK(BM_BuildRectScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildImagePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRectScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintImagePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QZCApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

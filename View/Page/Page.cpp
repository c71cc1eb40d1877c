#include "View/Page/Page.h"

#include "Model/PropertyKeys.h"
#include "View/Page/Background.h"
#include "View/Page/Foreground.h"

namespace {

template <typename T>
const T* first(const DictionaryType& dictionary, DictionaryType::Key key)
{
    return dictionary.contains(key) ? boost::any_cast<T>(&dictionary.get(key)) : nullptr;
}

} // namespace

Page::Page(const QRectF& rect) : m_pageRect(rect), m_foreground(std::make_unique<Foreground>(this))
{
    setSceneRect(rect);
    addItem(new Background(rect));
    connect(this, &QGraphicsScene::selectionChanged, this, &Page::selectionChanged);
}

Page::~Page() = default;

void Page::build(const DictionaryType& page)
{
    clear();
    m_pageRect = QRectF();
    if (page.contains(PAGE_SIZE_WIDTH) && page.contains(PAGE_SIZE_HEIGHT)) {
        const int* width = first<int>(page, PAGE_SIZE_WIDTH);
        const int* height = first<int>(page, PAGE_SIZE_HEIGHT);
        m_pageRect = QRectF(0, 0, width ? *width : 0, height ? *height : 0);
    }
    setSceneRect(m_pageRect);
    if (page.contains(PAGE_BACKGROUND_COLOR)) {
        auto* background = new Background(m_pageRect);
        background->applyProperties(page);
        addItem(background);
    }
    if (page.contains(PAGE_WIDGETS)) {
        const DictionaryTypeList* widgets = first<DictionaryTypeList>(page, PAGE_WIDGETS);
        m_foreground->build(widgets ? *widgets : DictionaryTypeList());
    }
}

void Page::selectionChanged() {}

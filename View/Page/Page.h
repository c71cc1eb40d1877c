#pragma once

#include "Model/DictionaryType.h"

#include <QGraphicsScene>

#include <memory>

class Foreground;

// The scene of the page on show. Every build clears it and creates the
// background and the widgets anew from the controller's page dictionary.
// GUI thread.
class Page : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit Page(const QRectF& rect);
    ~Page() override;

    void build(const DictionaryType& page);
    const QRectF& pageRect() const { return m_pageRect; }

public Q_SLOTS:
    void selectionChanged();

private:
    QRectF m_pageRect;
    std::unique_ptr<Foreground> m_foreground;
};

#pragma once

#include "View/Widgets/ValueBox.h"

#include <QPointer>

class InputValueDialog;
class ValueListPopup;

// The line edit of a page ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT"):
// the value display that also sets the value. A double tap opens, on the
// release that follows it, the numeric keypad for an "Input" table or the
// value list for a "List" table; the Up, PageUp and '+' keys and the wheel
// turned up step to the next table entry, Down, PageDown and '-' and the
// wheel turned down to the previous one. Nothing is stepped beyond either
// end of the table, while an editor is open or while the widget is
// read-only; a wheel event without a turn does nothing. The value shown
// follows the device, never the gesture. The keypad and the list are made
// on first use and kept.
class LineEdit : public ValueBox
{
public:
    LineEdit(const DictionaryType& properties, bool operate);
    ~LineEdit() override;

    bool isSelectable() const override { return true; }

    // The editor of the parameter's table; null until first opened.
    InputValueDialog* inputDialog() const;
    ValueListPopup* valueListPopup() const;

protected:
    void valueShown() override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    bool takesInput() const;
    bool editorOpen() const;
    void step(int by);
    void openEditor();
    void openInputDialog();
    void openValueList();

    // Children of the view they open over as well: a view that goes first
    // takes them along.
    QPointer<ValueListPopup> m_valueListPopup;
    QPointer<InputValueDialog> m_inputDialog;
    bool m_openOnRelease = false;
};

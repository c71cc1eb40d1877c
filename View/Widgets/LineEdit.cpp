/*
 * Turns gestures on the value display into a single table step or a modal editor. Keys and the
 * wheel go through step to the widget control; a double click arms a flag, and the next release
 * opens the editor that the value table calls for. Neither path changes the shown text here, and
 * valueShown carries a newly shown value into an open editor.
 */
#include "View/Widgets/LineEdit.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/WidgetHelpers.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/InputValueDialog.h"
#include "View/Widgets/KeyStep.h"
#include "View/Widgets/ValueListPopup.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QKeyEvent>

LineEdit::LineEdit(const DictionaryType& properties, bool operate)
    : ValueBox(properties, operate)
{
    applyInitialProperties(properties);
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    // Keys reach the item only when it can take the focus.
    if (operate)
        setFlag(QGraphicsItem::ItemIsFocusable);
}

LineEdit::~LineEdit()
{
    // Either editor may already have gone with its parent view; its QPointer is then null and the
    // delete does nothing.
    delete m_inputDialog.data();
    delete m_valueListPopup.data();
}

InputValueDialog* LineEdit::inputDialog() const
{
    return m_inputDialog.data();
}

ValueListPopup* LineEdit::valueListPopup() const
{
    return m_valueListPopup.data();
}

void LineEdit::valueShown()
{
    // Hidden editors are skipped because they are given the current text each time they open.
    if (m_valueListPopup && m_valueListPopup->isVisible())
        m_valueListPopup->selectText(displayedText());
    if (m_inputDialog && m_inputDialog->isVisible())
        m_inputDialog->setInputText(displayedText());
}

bool LineEdit::takesInput() const
{
    return !boolValue(WIDGET_GENERAL_READONLY) && !editorOpen();
}

bool LineEdit::editorOpen() const
{
    return (m_inputDialog && m_inputDialog->isVisible()) || (m_valueListPopup && m_valueListPopup->isVisible());
}

void LineEdit::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!operating()) {
        event->ignore();
        return;
    }
    // Accepting the press makes the item the mouse grabber, so the moves and the release come
    // here; an ignored press is offered to the items beneath.
    event->accept();
}

void LineEdit::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!operating()) {
        event->ignore();
        return;
    }
    if (IWidgetControl* control = widgetControl())
        control->handleMove(QPointF(int(event->scenePos().x()), int(event->scenePos().y())));
}

void LineEdit::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!operating()) {
        event->ignore();
        return;
    }
    // The control gets the release first, since openEditor returns only after the editor closes.
    if (IWidgetControl* control = widgetControl())
        control->handleRelease(QPointF(int(event->scenePos().x()), int(event->scenePos().y())));
    if (m_openOnRelease) {
        // Cleared before opening: the editor runs its own event loop, and a release arriving
        // meanwhile must not open it again.
        m_openOnRelease = false;
        openEditor();
    }
}

void LineEdit::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Qt sends the double click in place of the second press, so the release that ends the first
    // click finds the flag unset.
    if (operating())
        m_openOnRelease = true;
    event->accept();
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    const int by = keyStep(event->key());
    if (!operating() || !takesInput() || by == 0) {
        event->ignore();
        return;
    }
    step(by);
}

void LineEdit::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!operating() || !takesInput() || event->delta() == 0) {
        event->ignore();
        return;
    }
    // Only the direction counts: a delta of 240 steps one entry, just as 120 does.
    step(event->delta() > 0 ? 1 : -1);
}

// The neighbouring table entry's device value goes to the control; the
// shown value follows the device's answer.
void LineEdit::step(int by)
{
    if (!hasParameter() || behavior() != "Standard")
        return;
    const std::string means = ValueTableLink::current().tableMeans(modelName(), parameterKey());
    if (means != "Input" && means != "List")
        return;
    const int next = currentIndex() + by;
    // With five entries, a step up from index 4 gives 5 and a step down from 0 gives -1; neither
    // sends anything.
    if (next < 0 || std::size_t(next) >= contactValues().size())
        return;
    if (IWidgetControl* control = widgetControl())
        control->setValue(contactValues()[std::size_t(next)]);
}

void LineEdit::openEditor()
{
    if (boolValue(WIDGET_GENERAL_READONLY) || !hasParameter())
        return;
    const std::string means = ValueTableLink::current().tableMeans(modelName(), parameterKey());
    if (means == "Input")
        openInputDialog();
    else if (means == "List")
        openValueList();
}

void LineEdit::openInputDialog()
{
    if (!m_inputDialog) {
        m_inputDialog =
            new InputValueDialog(this, widgetControl(), modelName(), parameterKey(), Common::firstViewOf(this));
        // The unit keys the table's texts use.
        bool minus = false;
        bool kilo = false;
        bool milli = false;
        // The texts "-10", "1.5k" and "20m" would enable all three keys. The scan runs only when
        // the dialog is created, and later openings keep its result.
        for (const std::string& text : physicalValues()) {
            // front() and back() are undefined on an empty string.
            if (text.empty())
                continue;
            minus = minus || text.front() == '-';
            kilo = kilo || text.back() == 'k';
            milli = milli || text.back() == 'm';
        }
        m_inputDialog->setKeyEnabled(InputValueDialog::MinusKey, minus);
        m_inputDialog->setKeyEnabled(InputValueDialog::KiloKey, kilo);
        m_inputDialog->setKeyEnabled(InputValueDialog::MilliKey, milli);
    }
    // The dialog is kept between openings, so its text is set afresh before each run.
    m_inputDialog->setInputText(displayedText());
    m_inputDialog->exec();
}

void LineEdit::openValueList()
{
    if (!m_valueListPopup)
        m_valueListPopup = new ValueListPopup(widgetControl(), modelName(), parameterKey(), parameterDisplayName(0),
                                              Common::firstViewOf(this));
    m_valueListPopup->selectText(displayedText());
    m_valueListPopup->exec();
}

#pragma once

#include "View/Widgets/ButtonTouchHandler.h"

#include <QPointer>

#include <memory>
#include <string>

class QGraphicsView;

// Acts once, on a release inside the button, after the widget's optional
// Yes/No question (WIDGET_CONTROL_CONFIRMATIONENABLE, ..._CONFIRMATIONTEXT,
// read once here); shows the on, off or mixed look the control reports,
// pressed while held over the button. GUI thread.
class ButtonTouchHandlerLatched : public ButtonTouchHandler
{
public:
    ButtonTouchHandlerLatched(IButtonTouchHandlerDelegate* delegate, IWidget* widget);
    ~ButtonTouchHandlerLatched() override;

    void press() override;
    void move(const QPoint& scenePoint) override;
    void release() override;
    void refresh() override { showState(); }

private:
    void showState();
    // Asks the question when one is configured; true for Yes or no question.
    // The box is parented to the first view showing the button, or has no
    // parent when none shows it.
    bool confirmed();

    bool m_confirmationEnabled = false;
    std::string m_confirmationText;
    QPointer<QGraphicsView> m_view;
    // Cleared by the destructor: the question's nested event loop may outlive
    // the handler.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

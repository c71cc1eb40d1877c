#pragma once

#include "View/Dialogs/CustomDialog.h"

#include <QSize>

#include <memory>

class ControllerFacade;
class MasterStyle;
class ModelImages;
class QListView;

// The "Imported Images" dialog: lists the project's images and deletes the
// selected ones after a confirmation. Its size is remembered for the next
// dialog of the run. References of the master style to deleted images are
// reset.
class DialogProjectFileImages : public CustomDialog
{
    Q_OBJECT

public:
    DialogProjectFileImages(QWidget* parent, ControllerFacade& controller, MasterStyle& masterStyle);
    ~DialogProjectFileImages() override;

    double aspectRatio() const override { return 0; }
    bool closeWithTitleBarOnLock() const override { return true; }
    void adjustSizeToAspectRatio() override;

    QListView* listView() const { return m_listView; }
    static QSize rememberedSize();

public Q_SLOTS:
    void clickedRemove();
    void clickedClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeOnEscape() override;

private:
    void resetModel();

    ControllerFacade& m_controller;
    MasterStyle& m_masterStyle;
    std::unique_ptr<ModelImages> m_model;
    QListView* m_listView;
};

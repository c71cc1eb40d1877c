/*
 * Shows the project's images as icons and removes the selected ones once the user agrees. A
 * removal goes through the image cache first, then the master style, and ends with a fresh
 * ModelImages for the list. The Close button, the title bar and Escape all lead to clickedClose,
 * which stores the window's size in a value shared by the dialogs of this class;
 * adjustSizeToAspectRatio reads it back through rememberedSize.
 */
#include "View/Dialogs/DialogProjectFileImages.h"

#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/ModelImages.h"
#include "View/Utility/Styles/MasterStyle.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Images/ResourcePictures.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A QSize made without values is invalid, which is how rememberedSize tells that no size has been
// stored yet and fills in the default.
QSize& sharedSize()
{
    static QSize size;
    return size;
}

} // namespace

QSize DialogProjectFileImages::rememberedSize()
{
    if (!sharedSize().isValid())
        sharedSize() = QSize(Common::scaledSize(530), Common::scaledSize(420));
    return sharedSize();
}

DialogProjectFileImages::DialogProjectFileImages(QWidget* parent, ControllerFacade& controller,
                                                 MasterStyle& masterStyle)
    : CustomDialog(parent, true, true)
    , m_controller(controller)
    , m_masterStyle(masterStyle)
    , m_model(std::make_unique<ModelImages>(controller))
    , m_listView(new QListView(this))
{
    auto* remove = new QToolButton(this);
    remove->setIcon(Common::resourceIcon(QStringLiteral(":/images/widget_device_icon/Dustbox.svg")));
    remove->setIconSize(Common::messageIconSize());
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, &DialogProjectFileImages::clickedRemove);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(remove);

    m_listView->setViewMode(QListView::IconMode);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setMovement(QListView::Static);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setModel(m_model.get());

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(Common::tr("ID_RESSTR_DIALOGPROJECTFILEIMAGES_BUTTONCLOSE"),
                                            QDialogButtonBox::RejectRole);
    // Only the button's own signal is connected, not the box's rejected signal, so one click runs
    // clickedClose once.
    connect(close, &QPushButton::clicked, this, &DialogProjectFileImages::clickedClose);

    auto* layout = new QVBoxLayout;
    const int margin = Common::scaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addLayout(top);
    layout->addWidget(m_listView);
    layout->addWidget(buttons);
    setContentLayout(layout);
    setTitle(Common::tr("ID_RESSTR_DIALOGPROJECTFILEIMAGES_TITLE"));
    connect(this, &CustomDialog::clickedTitleBarClose, this, &DialogProjectFileImages::clickedClose);
    setMinimumSize(Common::scaledSize(530), Common::scaledSize(420));
    m_listView->setFocus();
}

// Defined here because the unique_ptr needs the complete ModelImages to delete it, and the header
// only declares that class.
DialogProjectFileImages::~DialogProjectFileImages() = default;

// Applies the remembered size as it is, without a ratio, in keeping with the 0 that aspectRatio
// returns.
void DialogProjectFileImages::adjustSizeToAspectRatio()
{
    resize(rememberedSize());
}

void DialogProjectFileImages::resetModel()
{
    auto model = std::make_unique<ModelImages>(m_controller);
    // The list moves to the new model while the old one still exists. The assignment below deletes
    // the old one, so in the other order the list would be left on a deleted model for a moment.
    m_listView->setModel(model.get());
    m_model = std::move(model);
}

void DialogProjectFileImages::clickedRemove()
{
    const QModelIndexList selected = m_listView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        CustomMessageBox::information(this, Common::tr("ID_RESSTR_DIALOGPROJECTFILEIMAGES_MESSAGENOIMAGESELECTED"));
        return;
    }
    if (CustomMessageBox::confirm(this, Common::tr("ID_RESSTR_DIALOGPROJECTFILEIMAGES_CONFIRMATIONDELETEIMAGES"))
        != CustomMessageBox::Yes)
        return;
    // The ids are copied out before anything is removed, because the indexes belong to the model
    // that resetModel replaces.
    std::vector<int> ids;
    for (const QModelIndex& index : selected)
        ids.push_back(index.data(ModelImages::imageIdRole).toInt());
    QZCFileImagesCacheWithScale::instance().removeImages(ids);
    m_masterStyle.removeMissingImages();
    resetModel();
}

void DialogProjectFileImages::clickedClose()
{
    sharedSize() = size();
    reject();
}

// Delete acts like the remove button, question included; other keys keep the base class's
// handling.
void DialogProjectFileImages::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete)
        clickedRemove();
    else
        CustomDialog::keyPressEvent(event);
}

void DialogProjectFileImages::closeOnEscape()
{
    clickedClose();
}

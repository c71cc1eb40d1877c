/*
 * Keeps a copy of the rows the device delivered last and a pop-up that shows them. A press reaches
 * showPopup of the derived kind, a delivery replaces the rows and then refreshes the pop-up, and
 * requests go out through the parameter holder, doing nothing without one.
 */
#include "View/Widgets/ItemListBase.h"

#include "View/Utility/Geometry/WidgetHelpers.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/ListPopupDialog.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetKeys.h"

#include <QGraphicsView>

ItemListBase::ItemListBase(IWidget* widget, StatusIndicator* statusIndicator)
    : ButtonControlBase(widget, statusIndicator, false, TouchKind::Latched)
{
    if (isAssigned())
        m_loadingLabel = Common::tr(QStringLiteral("ID_RESSTR_PROPERTIESEDITOR_DIALOGCONTROLMODELIST_LABELLOADING"))
                             .toStdString();
}

ItemListBase::~ItemListBase()
{
    // A parent view that went first has already deleted the pop-up; the QPointer is then null and
    // the delete does nothing.
    delete m_popup.data();
}

void ItemListBase::pressed()
{
    if (parameters())
        showPopup();
}

bool ItemListBase::isOnline() const
{
    return deviceStatus() == StatusIndicator::Normal;
}

void ItemListBase::reload()
{
    if (m_popup)
        m_popup->updateView();
}

void ItemListBase::replaceRows(const DictionaryType& delivered)
{
    m_rows = anyCastDictionaryListOrEmpty(delivered.get(WidgetKey::ListItems));
    reload();
}

std::string ItemListBase::rowText(int index, DictionaryType::Key key) const
{
    // The range check comes before the access, so index -1 or one past the end gives an empty
    // text.
    return hasRow(index) ? anyCastStringOrEmpty(m_rows[static_cast<std::size_t>(index)].get(key)) : std::string();
}

QWidget* ItemListBase::popupParent() const
{
    return widget() ? Common::firstViewOf(widget()->graphicsItem()) : nullptr;
}

void ItemListBase::sendCallControl(const std::string& text, int action)
{
    if (ControlParameterHolder* holder = parameters())
        holder->sendCallControl(text, action, 0);
}

bool ItemListBase::requestListInfo(int type, int value)
{
    ControlParameterHolder* holder = parameters();
    return holder && holder->requestListInfo(type, value, 0);
}

void ItemListBase::deviceStatusChanged(int status)
{
    // Called on the thread that reports the state: the rows belong to the
    // GUI thread, so forgetting them runs there, just before the refresh
    // that lets an open pop-up show its offline or list page.
    const bool offline = status == StatusIndicator::Offline;
    // With this as the context object, Qt drops the queued call if the control is destroyed before
    // it runs.
    QMetaObject::invokeMethod(
        this,
        [this, offline] {
            if (offline)
                forgetRows();
            reload();
        },
        Qt::QueuedConnection);
}

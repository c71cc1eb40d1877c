#pragma once

#include "View/Widgets/ListViewPopup.h"

class IContactListDelegate;

// The contact-list pop-up: one row per contact (name, default kind and
// number); touching a contact dials it and closes the pop-up.
class DialogContactList : public ListViewPopup
{
    Q_OBJECT

public:
    // Roles of the row texts.
    enum Role { NameRole = Qt::UserRole + 1, NumberRole, DefaultRole };

    explicit DialogContactList(QWidget* parent);

    // Refreshes and runs modally; returns when the pop-up closes.
    void showModal(IContactListDelegate* delegate);
    void updateView() override;

protected:
    void rowTouched(int row) override;

private:
    IContactListDelegate* m_delegate = nullptr;
};

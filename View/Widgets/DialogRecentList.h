#pragma once

#include "View/Widgets/ListViewPopup.h"

class IRecentListDelegate;

// The recent-call pop-up: one row per call (name, direction icon, time and
// duration); touching a call dials its number and closes the pop-up.
class DialogRecentList : public ListViewPopup
{
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, NumberRole, TypeRole, TimeRole, DurationRole };

    explicit DialogRecentList(QWidget* parent);

    void showModal(IRecentListDelegate* delegate);
    void updateView() override;

protected:
    void rowTouched(int row) override;

private:
    IRecentListDelegate* m_delegate = nullptr;
};

#pragma once

#include "View/Widgets/IContactListDelegate.h"
#include "View/Widgets/ItemListBase.h"

class DialogContactList;

// The contact-list button's control: each touch asks the conference device
// for its contacts and opens the pop-up, which fills when the answer comes;
// touching a contact dials its default number.
class ButtonControlContactList : public ItemListBase, public IContactListDelegate
{
    Q_OBJECT

public:
    ButtonControlContactList(IWidget* widget, StatusIndicator* statusIndicator);

    void showPopup() override;
    void dictionaryValueChanged(ControlParameter* parameter, int index, const DictionaryType& value) override;

    int contactCount() const override { return static_cast<int>(rows().size()); }
    std::string contactName(int index) const override;
    std::string listTitle() const override;
    bool isOnline() const override { return ItemListBase::isOnline(); }
    // The mobile number when the default kind mentions "mobile", else the
    // work number when it mentions "work", else the home number.
    std::string contactNumber(int index) const override;
    std::string contactDefault(int index) const override;
    bool isCallable() const override { return true; }
    void callContact(int index) override;

private:
    DialogContactList* m_dialog = nullptr;
};

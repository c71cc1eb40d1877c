#pragma once

#include "View/Widgets/IRecentListDelegate.h"
#include "View/Widgets/ItemListBase.h"

class DialogRecentList;

// The recent-call button's control: each touch asks the conference device
// for its recorded calls (newest first) and opens the pop-up; touching a
// call dials its number again.
class ButtonControlRecentList : public ItemListBase, public IRecentListDelegate
{
    Q_OBJECT

public:
    ButtonControlRecentList(IWidget* widget, StatusIndicator* statusIndicator);

    void showPopup() override;
    void dictionaryValueChanged(ControlParameter* parameter, int index, const DictionaryType& value) override;

    int recentCount() const override { return static_cast<int>(rows().size()); }
    std::string recentName(int index) const override;
    std::string listTitle() const override;
    bool isOnline() const override { return ItemListBase::isOnline(); }
    std::string recentNumber(int index) const override;
    std::string recentType(int index) const override;
    std::string recentTime(int index) const override;
    std::string recentDuration(int index) const override;
    bool isCallable() const override { return true; }
    void callRecent(int index) override;

private:
    DialogRecentList* m_dialog = nullptr;
};

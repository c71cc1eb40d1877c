#pragma once

#include "View/Widgets/IControlModeListDelegate.h"
#include "View/Widgets/ItemListBase.h"

#include <vector>

class DialogControlModeList;

// The track-list button's control: browses the folders and files of a card
// player and plays the file touched. The list is paged: the control knows
// how many entries the current folder has, holds a "Loading..." row for
// each entry not received yet and asks the device for entries in chunks of
// eight as they come into view. The source-and-programme button and the
// album art use it too.
class ButtonControlTrackList : public ItemListBase, public IControlModeListDelegate
{
    Q_OBJECT

public:
    // Request types (the operation of a list request).
    enum Request { GoBack = 0, PlayFile = 1, OpenFolder = 2, LoadFrom = 8 };
    static constexpr int chunkSize = 8;
    // Folders larger than this keep only this many rows.
    static constexpr int maximumRows = 100000;

    ButtonControlTrackList(IWidget* widget, StatusIndicator* statusIndicator);

    void showPopup() override;
    // One list page: a new folder (other path or count) starts over with
    // placeholder rows and asks for the first chunks; the delivered rows
    // are written only when they fit the folder entirely.
    void dictionaryValueChanged(ControlParameter* parameter, int index, const DictionaryType& value) override;

    int itemCount() const override { return static_cast<int>(rows().size()); }
    std::string itemName(int index) const override;
    std::string currentPath() const override { return m_path; }
    bool isOnline() const override { return ItemListBase::isOnline(); }
    bool canGoBack() const override { return !m_atRoot; }
    bool isItemDisabled(int index) const override;
    bool isFolder(int index) const override;
    bool isCurrentItem(int index) const override { return index == m_current; }
    bool isPlayable(int index) const override;
    // Asks for the three chunks from the one that holds the first entry not
    // received yet at or after `index`.
    void loadItemsAround(int index) override;
    bool selectItem(int index) override;
    bool goBack() override;

    DialogControlModeList* dialog() const { return m_dialog; }

protected:
    void forgetRows() override;

private:
    bool flag(int index, DictionaryType::Key key) const;

    DialogControlModeList* m_dialog = nullptr;
    std::string m_path;
    int m_current = -1;
    int m_count = 0;
    bool m_atRoot = true;
    // Per row: received from the device (not a placeholder).
    std::vector<bool> m_received;
};

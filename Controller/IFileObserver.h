#pragma once

#include <cstdint>
#include <string>

// Changes of the open document: page changes in operation, structure edits
// in the editor role. Every operation has an empty default. Called on the
// GUI thread; an observer never adds or removes file observers while it is
// being notified.
class IFileObserver
{
public:
    virtual void documentWillChange() {}
    virtual void pageChanged(int /*panelId*/, int /*pageId*/) {}
    virtual void currentPageUpdated(int /*panelId*/, int /*pageId*/, int /*value*/) {}
    virtual void panelAdded(int /*panelId*/) {}
    virtual void panelRemoved(int /*panelId*/) {}
    virtual void panelCopied(int /*newPanelId*/) {}
    virtual void panelTitleChanged(int /*panelId*/) {}
    virtual void pageAdded(int /*panelId*/, int /*pageId*/) {}
    virtual void pageRemoved(int /*panelId*/, int /*pageId*/) {}
    virtual void pageCopied(int /*panelId*/, int /*newPageId*/) {}
    virtual void panelOrderChanged() {}
    virtual void pageOrderChanged(int /*panelId*/) {}
    virtual void pageTitleChanged(int /*panelId*/, int /*pageId*/) {}
    virtual void homePageChanged(int /*panelId*/, int /*pageId*/) {}
    virtual void deviceAdded(std::uint32_t /*deviceId*/, std::string /*model*/) {}
    virtual void deviceRemoved(std::uint32_t /*deviceId*/, std::string /*model*/) {}
    virtual void deviceIdChanged(std::uint32_t /*oldId*/, std::string /*oldModel*/, std::uint32_t /*newId*/,
                                 std::string /*newModel*/)
    {
    }
    virtual void imagesChanged() {}
    virtual ~IFileObserver() = default;
};

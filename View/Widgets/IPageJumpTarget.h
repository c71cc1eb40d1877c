#pragma once

// The widget that holds a page's view and shows another page of the panel
// on request (the controller area). A page-control button asks it, queued,
// so the jump never runs inside the button's own touch handling. GUI thread.
class IPageJumpTarget
{
public:
    virtual ~IPageJumpTarget() = default;
    virtual void jumpToPageID(int pageID) = 0;
};

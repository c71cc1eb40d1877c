#pragma once

#include <QAction>

#include <map>

// The registry of the start page's commands: each action is created the
// first time its id is asked for and kept until the registry goes. Ids run
// from 0 to 89; ids 26 to 29 and every id outside 0..89 have no action.
class Actions
{
public:
    enum Id {
        FileOpenController = 2,
        FileTransfer = 8,
        FileExit = 9,
        AboutKiosk = 54,
        AboutLegal = 55
    };

    Actions() = default;
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
    virtual ~Actions();

    // The action of the id, built on the first request; null for an id
    // without an action (asked again, null again).
    QAction* action(int id);

    // Connects the action's triggered signal to the receiver's member
    // function (or a callable run in the receiver's context); nothing for an
    // id without an action.
    template <class Receiver, class Slot>
    void connectTriggered(int id, Receiver* receiver, Slot slot)
    {
        if (QAction* target = action(id))
            QObject::connect(target, &QAction::triggered, receiver, slot);
    }

private:
    static QAction* build(int id);

    std::map<int, QAction*> m_actions;
};

#pragma once

#include <atomic>

// The link of one kind that the view's code reaches through Link::current():
// the installed one, or the answers of the controller with no project open
// (NoProjectLink: empty texts, 0, -1, false, no effect). The program
// installs its facade link at start-up; a test installs a fake of only the
// kinds its code asks. Each link kind derives from InstalledLink<itself>
// and declares every function pure, so a link that implements a kind
// answers all of it.
template <class Link>
class InstalledLink
{
public:
    // The installed link, or the "no project" answers.
    static Link& current()
    {
        Link* link = slot().load();
        return link ? *link : noProject();
    }

    // Installs a link (not owned) for every later call; nullptr restores the
    // "no project" answers.
    static void install(Link* link) { slot().store(link); }

private:
    // The one NoProjectLink, as a link of this kind (defined beside it).
    static Link& noProject();

    // Atomic, so that a thread reading the link while a test installs
    // another sees one whole pointer.
    static std::atomic<Link*>& slot()
    {
        static std::atomic<Link*> link {nullptr};
        return link;
    }
};

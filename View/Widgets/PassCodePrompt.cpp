#include "View/Widgets/PassCodePrompt.h"

PassCodePrompt::Asker& PassCodePrompt::installed()
{
    static Asker asker;
    return asker;
}

void PassCodePrompt::install(Asker asker)
{
    installed() = std::move(asker);
}

std::optional<PassCodePrompt::Answer> PassCodePrompt::ask(QWidget* parent)
{
    // A copy: the asker's nested event loop may install another one.
    const Asker asker = installed();
    if (!asker)
        return std::nullopt;
    return asker(parent);
}

#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

// Asks the operator for an authority level and its pass code, for the
// page-control button's "close" action. The program installs the dialog that
// asks (at start-up); until then, and after an operator cancels, there is no
// answer. GUI thread.
class PassCodePrompt
{
public:
    struct Answer
    {
        int authorityLevel = 0; // 1 administrator, 2 power user
        std::string passCode;
    };
    using Asker = std::function<std::optional<Answer>(QWidget* parent)>;

    // Replaces the asker; an empty function removes it.
    static void install(Asker asker);
    // Runs the installed asker modally; none when there is none or it was
    // cancelled.
    static std::optional<Answer> ask(QWidget* parent);

private:
    static Asker& installed();
};

#pragma once

#include <QString>
#include <QStringList>

// The kiosk's command line, read with Qt's parser once the application
// object has taken the toolkit's own options (-platform, -style, ...) out of
// it. --help and -h ask for the program's use; any other option is refused,
// never taken for a file; every other argument, and every argument after
// "--", is a file argument the main window handles: none (the start page),
// FILE.kqzc, or MAPPING BYTES (a project handed over in shared memory).
class KioskCommandLine
{
public:
    enum class Request
    {
        Run,
        ShowUse,
        Refuse,
    };

    // The exit code of a run whose command line is refused.
    static constexpr int kRefusedExitCode = 2;

    // `arguments` as QCoreApplication::arguments() gives them, the program
    // first.
    explicit KioskCommandLine(const QStringList& arguments);

    Request request() const { return m_request; }
    // The program followed by the file arguments: the main window's list.
    const QStringList& windowArguments() const { return m_windowArguments; }
    // What to print: the program's use (ShowUse), or why the command line is
    // refused and where the use is told (Refuse); empty for Run.
    const QString& text() const { return m_text; }

private:
    Request m_request = Request::Run;
    QStringList m_windowArguments;
    QString m_text;
};

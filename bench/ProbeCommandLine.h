#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of a probe or a plain program the benches start, read
// with Qt's parser: -h and --help print its use; an option it does not
// know, a count of values it does not take or a value it cannot read is
// refused with a message and exit code 2, never taken for a value; a value
// that starts with '-' follows "--".
class ProbeCommandLine
{
public:
    static constexpr int kRefusedExitCode = 2;

    explicit ProbeCommandLine(const QString& description);

    // Where the probe adds its options and its values (positional arguments).
    QCommandLineParser& parser() { return m_parser; }

    // Reads `arguments` (the program first) with between `fewest` and `most`
    // values. Nothing when the probe runs on them; otherwise the exit code,
    // once the use (0) or the refusal has been printed.
    std::optional<int> read(const QStringList& arguments, int fewest, int most);
    QStringList values() const { return m_parser.positionalArguments(); }

    // Prints why a value is refused; the exit code for it.
    int refuse(const QString& reason) const;
    // A whole number from `lowest` up, or nothing.
    static std::optional<long long> number(const QString& text, long long lowest);

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QString m_program;
};

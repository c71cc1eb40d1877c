/*
 * Turns each outcome of Qt's parser into an exit code or leave to run. Options are added before
 * read(), which also stores the program name that refuse() prints.
 */
#include "ProbeCommandLine.h"

#include <QFileInfo>

#include <cstdio>

ProbeCommandLine::ProbeCommandLine(const QString& description)
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this use and ends."))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
}

std::optional<int> ProbeCommandLine::read(const QStringList& arguments, int fewest, int most)
{
    m_program = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    // parse() returns on a mistake where process() would end the program, so the refusal keeps its
    // own exit code.
    if (!m_parser.parse(arguments))
        return refuse(m_parser.errorText());
    // Checked before the count, so help works without the required values.
    if (m_parser.isSet(m_help)) {
        std::fputs(qPrintable(m_parser.helpText()), stdout);
        return 0;
    }
    const int count = static_cast<int>(values().size());
    if (count < fewest || count > most)
        return refuse(QStringLiteral("%1 values given, %2 to %3 taken.").arg(count).arg(fewest).arg(most));
    return std::nullopt;
}

int ProbeCommandLine::refuse(const QString& reason) const
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for its use.\n", qPrintable(m_program), qPrintable(reason),
                 qPrintable(m_program));
    return kRefusedExitCode;
}

std::optional<long long> ProbeCommandLine::number(const QString& text, long long lowest)
{
    bool ok = false;
    // ok is also false for empty text and for a number beyond long long, so neither passes as 0.
    const long long value = text.toLongLong(&ok);
    if (!ok || value < lowest)
        return std::nullopt;
    return value;
}

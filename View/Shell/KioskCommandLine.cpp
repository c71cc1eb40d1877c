#include "View/Shell/KioskCommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

KioskCommandLine::KioskCommandLine(const QStringList& arguments)
{
    const QString program = arguments.isEmpty() ? QString() : arguments.first();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows controller files full screen and lets an operator work the devices they are bound to.\n"
        "\n"
        "  no argument    the start page\n"
        "  FILE.kqzc      opens the controller file\n"
        "  MAPPING BYTES  opens a project handed over in shared memory (the name of a\n"
        "                 POSIX shared-memory object, its byte count)\n"
        "\n"
        "A file whose name starts with '-' follows \"--\". Qt's own options (-platform,\n"
        "-style, ...) are taken by Qt."));
    // Only -h and --help: the parser's own help option would add --help-all,
    // whose text of the toolkit's options only an exiting call prints.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this use and ends."));
    parser.addOption(help);
    // One entry for the usage line; the forms stand in the description.
    parser.addPositionalArgument(QStringLiteral("FILE.kqzc"), QStringLiteral("See above."),
                                 QStringLiteral("[FILE.kqzc | MAPPING BYTES]"));
    const QString name = QFileInfo(program).fileName();
    if (!parser.parse(arguments)) {
        m_request = Request::Refuse;
        m_text = name + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\nTry '") + name
                 + QStringLiteral(" --help' for its use.\n");
        return;
    }
    if (parser.isSet(help)) {
        m_request = Request::ShowUse;
        m_text = parser.helpText();
        return;
    }
    m_windowArguments = QStringList{program} + parser.positionalArguments();
}

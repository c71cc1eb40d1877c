// Renders an SVG picture into a PNG file at the picture's own size. The build
// uses it to turn the SVG sources of pictures that are embedded as PNG (the
// splash screen, preset pictures, status pictures) into those files.
//
//   svgrender [--] <input.svg> <output.png>
//   svgrender --help
//
// An option it does not know is refused; a path that starts with '-'
// follows "--".

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Rendering needs no display; the offscreen platform keeps build machines happy.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit sees no argument: its own options mean nothing here, and a
    // path must never be taken for one.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders an SVG picture into a PNG file at the picture's own size."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this use and ends."));
    parser.addOption(help);
    parser.addPositionalArgument(QStringLiteral("input.svg"), QStringLiteral("The SVG picture."));
    parser.addPositionalArgument(QStringLiteral("output.png"), QStringLiteral("The PNG file to write."));
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "svgrender: %s\nusage: svgrender [--] <input.svg> <output.png>\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: svgrender [--] <input.svg> <output.png>\n");
        return 2;
    }

    QSvgRenderer renderer(paths.at(0));
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "svgrender: %s is not a usable SVG picture\n", qPrintable(paths.at(0)));
        return 1;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(paths.at(1), "PNG")) {
        std::fprintf(stderr, "svgrender: cannot write %s\n", qPrintable(paths.at(1)));
        return 1;
    }
    return 0;
}

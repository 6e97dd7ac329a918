#include "ui/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "vuvoza_config.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

std::optional<int> HandleCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QString name =
        arguments.isEmpty() ? u"vuvoza"_s : QFileInfo(arguments.constFirst()).fileName();

    // Our own two options rather than addHelpOption(): that one also offers
    // --help-all, whose list of Qt's options needs the application object.
    QCommandLineParser parser;
    // -platform is one unknown option, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        u"A puzzle of numbered hexagon tiles: turn groups of six until every tile is home."_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Show this help and exit."_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"Show the version and exit."_s);
    parser.addOption(help);
    parser.addOption(version);

    auto fail = [&](const QString& message) {
        std::fprintf(stderr, "%s: %s See '%s --help'.\n", qPrintable(name), qPrintable(message),
                     qPrintable(name));
        return 2;
    };
    if (!parser.parse(arguments)) return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's
        // name and writes a placeholder in the usage line.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(u'\n'), u"Usage: %1 [options]"_s.arg(name));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Vuvoza %s\n", VUVOZA_VERSION);
        return 0;
    }
    return std::nullopt;
}

}  // namespace vuvoza

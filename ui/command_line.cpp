#include "ui/command_line.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <string_view>

#include "ui/deal_code_text.h"
#include "vuvoza_config.h"

namespace vuvoza {

namespace {

// The last part of argv[0], as the shell showed it to the player.
std::string_view ProgramName(int argc, char* argv[]) {
    if (argc < 1 || !argv[0] || !*argv[0]) return "vuvoza";
    const std::string_view path = argv[0];
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Written out rather than built by QCommandLineParser: the text is a contract
// the manual page repeats word for word, and the parser would also offer
// options the game no longer refuses or needs. One text in the catalogue, so
// that a translation keeps the columns it lines up.
constexpr const char* kHelp = QT_TRANSLATE_NOOP(
    "CommandLine",
    "Usage: %1 [options] [CODE]\n"
    "A puzzle of numbered hexagon tiles: turn groups of six until every tile is home.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "CODE, a deal code such as 42JCK1S, deals its board at the first deal.\n"
    "Qt's own options (-platform, -style, -display and the others) work as Qt\n"
    "defines them. Any other argument is ignored.\n");

}  // namespace

std::optional<int> HandleCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "--help") {
            const std::string_view name = ProgramName(argc, argv);
            const QString text =
                QCoreApplication::translate("CommandLine", kHelp)
                    .arg(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
            std::fputs(qPrintable(text), stdout);
            return 0;
        }
        if (a == "-v" || a == "--version") {
            std::printf("Vuvoza %s\n", VUVOZA_VERSION);
            return 0;
        }
        // What follows "--" is not options, by the usual convention.
        if (a == "--") break;
    }
    return std::nullopt;
}

bool IsDealCodeArgument(const char* argument) {
    bool digit = false;
    for (const char* c = argument; *c != 0; ++c) {
        const bool isDigit = *c >= '0' && *c <= '9';
        const bool isLetter = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z');
        if (!isDigit && !isLetter) return false;
        digit = digit || isDigit;
    }
    return digit;
}

std::optional<CodedDeal> ReadDealCode(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!IsDealCodeArgument(argv[i])) continue;
        DealCodeRefusal why;
        std::optional<CodedDeal> coded = DecodeDealCode(argv[i], &why);
        if (!coded) std::fprintf(stderr, "vuvoza: %s: %s\n", argv[i], qPrintable(RefusalText(why)));
        return coded;
    }
    return std::nullopt;
}

void SayIgnoredArguments(int argc, char* argv[]) {
    std::string ignored;
    bool codeRead = false;
    for (int i = 1; i < argc; ++i) {
        if (!codeRead && IsDealCodeArgument(argv[i])) {
            codeRead = true;
            continue;
        }
        ignored += ignored.empty() ? "'" : ", '";
        ignored += argv[i];
        ignored += '\'';
    }
    if (ignored.empty()) return;
    const std::string_view name = ProgramName(argc, argv);
    const QString line =
        QCoreApplication::translate("CommandLine", "ignoring %1 (see '%2 --help')")
            .arg(QString::fromLocal8Bit(ignored.data(), static_cast<qsizetype>(ignored.size())),
                 QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
    std::fprintf(stderr, "vuvoza: %s\n", qPrintable(line));
}

}  // namespace vuvoza

#include "ui/deal_code_text.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <array>
#include <cstring>

namespace vuvoza {

namespace {

// The core's own source texts (DealCodeRefusalSource), named again where the
// catalogue tools look for texts; the deals window test holds the two alike.
[[maybe_unused]] constexpr std::array kSources{
    QT_TRANSLATE_NOOP("DealCode", "There is no deal code to read."),
    QT_TRANSLATE_NOOP("DealCode",
                      "Character %1 (\"%2\") is not used in deal codes: they have only the "
                      "digits and the letters A to Z without U."),
    QT_TRANSLATE_NOOP("DealCode",
                      "A deal code has 7, 11, 16 or 22 characters (for 4, 5, 6 or 7 rows); this "
                      "one has %1."),
    QT_TRANSLATE_NOOP(
        "DealCode", "This deal code does not add up: a character is mistyped, or two are swapped."),
    QT_TRANSLATE_NOOP("DealCode", "This deal code was made by another version of Vuvoza."),
    QT_TRANSLATE_NOOP("DealCode", "This deal code does not stand for any board."),
    QT_TRANSLATE_NOOP("DealCode",
                      "This deal code stands for a board that no turns can make: its tiles "
                      "cannot be brought home."),
    QT_TRANSLATE_NOOP("DealCode",
                      "This deal code stands for the solved board: there is nothing to play."),
};

}  // namespace

QString RefusalText(const DealCodeRefusal& r) {
    const QString text = QCoreApplication::translate("DealCode", DealCodeRefusalSource(r.error));
    if (r.error == DealCodeError::BadCharacter) {
        // A byte past ASCII is part of a character the code cannot hold;
        // its place is what tells the player which.
        const unsigned char c = static_cast<unsigned char>(r.character);
        const QString shown = c >= 0x20 && c < 0x7F ? QString(QChar(c)) : QString(QChar(0xFFFD));
        return text.arg(r.position).arg(shown);
    }
    if (r.error == DealCodeError::WrongLength) return text.arg(r.length);
    return text;
}

}  // namespace vuvoza

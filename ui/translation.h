// Which catalogue the player's languages call for, and loading it.
//
// The texts in the code are the source texts, which are the game's Japanese
// texts and English menu captions and command-line help. The English
// catalogue translates all of them; the Japanese one only those written in
// English, so a Japanese player sees Japanese throughout. The C/POSIX locale
// sees the source texts exactly.
#pragma once

#include <QStringList>

class QTranslator;

namespace vuvoza {

enum class Catalogue { Source, English, Japanese };

// uiLanguages as QLocale::uiLanguages gives them, most preferred first (Qt
// reads LANGUAGE, then LC_ALL, LC_MESSAGES and LANG into it). The first that
// the game has, Japanese or English, is taken, the way QTranslator::load picks
// the first of them it finds a file for; a list naming neither gets English,
// and the C locale (Qt's "C", which POSIX also becomes) or no list at all the
// source texts.
Catalogue ChooseCatalogue(const QStringList& uiLanguages);

// Loads the built-in catalogue into `translator`; Source loads nothing.
// Returns whether the translator now holds the catalogue asked for.
bool LoadCatalogue(QTranslator& translator, Catalogue catalogue);

}  // namespace vuvoza

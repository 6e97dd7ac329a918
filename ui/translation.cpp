#include "ui/translation.h"

#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace vuvoza {

Catalogue ChooseCatalogue(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty() || uiLanguages.constFirst() == u"C"_s) return Catalogue::Source;
    for (const QString& tag : uiLanguages) {
        // Language, script and territory are joined by '-' here ("ja-JP"),
        // though some callers pass the POSIX '_' form.
        const QLocale::Language language = QLocale(tag).language();
        if (language == QLocale::Japanese) return Catalogue::Japanese;
        if (language == QLocale::English) return Catalogue::English;
    }
    return Catalogue::English;
}

bool LoadCatalogue(QTranslator& translator, Catalogue catalogue) {
    switch (catalogue) {
        case Catalogue::Source: return translator.isEmpty();
        case Catalogue::English: return translator.load(u":/i18n/vuvoza_en.qm"_s);
        case Catalogue::Japanese: return translator.load(u":/i18n/vuvoza_ja.qm"_s);
    }
    return false;
}

}  // namespace vuvoza

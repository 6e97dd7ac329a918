#include "ui/settings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include "game/board.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

// Named explicitly rather than taken from the application object, so the
// store's place does not depend on what main() happened to set.
QSettings Store() {
    return QSettings(u"Vuvoza"_s, u"Vuvoza"_s);
}

const QString kKey = u"Property/Layers"_s;

}  // namespace

std::optional<std::int16_t> ParseLayers(const QVariant& value) {
    // Only text: QSettings hands back lists, byte arrays and other variants
    // for values written in their INI syntax, and converting those with
    // toString() or toInt() would accept what the game never writes.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 1) return std::nullopt;
    const char16_t c = text.front().unicode();
    if (c < u'0' + kMinLastRow || c > u'0' + kMaxLastRow) return std::nullopt;
    return static_cast<std::int16_t>(c - u'0');
}

std::optional<std::int16_t> ReadLayers() {
    const QSettings store = Store();
    // A garbled file reads as FormatError with no keys; an unreadable one as
    // AccessError. Neither is worth more than the default board.
    if (store.status() != QSettings::NoError) return std::nullopt;
    return ParseLayers(store.value(kKey));
}

bool WriteLayers(std::int16_t lastRow) {
    QSettings store = Store();
    store.setValue(kKey, QString::number(lastRow));
    // QSettings writes lazily; without sync() a process ending right after
    // this call would lose the value.
    store.sync();
    return store.status() == QSettings::NoError;
}

}  // namespace vuvoza

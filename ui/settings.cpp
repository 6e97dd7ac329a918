#include "ui/settings.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtGlobal>
#include <cerrno>

#include "game/board.h"
#include "ui/zoom.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

const QString kLayers = u"Property/Layers"_s;
const QString kZoom = u"Property/Zoom"_s;

enum class PathKind { Nothing, RegularFile, Other };

// What the path names once symlinks are followed. A dangling symlink names
// nothing yet: it is read as no store, and a write creates its target, the way
// a dotfile manager's link to a file it has not made yet is meant to work.
// Anything that cannot be looked at (a symlink loop, a path through a file, a
// directory that may not be searched) counts as Other and is left alone.
PathKind Inspect(const QString& path) {
    struct stat st {};
    // stat(), not lstat(): a symlink counts as what it points to.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
    return errno == ENOENT ? PathKind::Nothing : PathKind::Other;
}

// Nothing at all, or a regular file, directly or through symlinks.
bool LockUsable(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return errno == ENOENT;
    return Inspect(path) == PathKind::RegularFile;
}

// One file, named outright, rather than QSettings(organisation, application):
// that form opens the file and its system-wide and organisation-wide
// fallbacks in its constructor, before anything could look at what they are,
// and a FIFO at any of them blocks the start for good.
QSettings OpenStore(const QString& path) {
    return QSettings(path, QSettings::IniFormat);
}

}  // namespace

QString StorePath() {
    // The directory QSettings itself uses for the per-user scope on this
    // platform, so settings written by earlier versions are found.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/Vuvoza/Vuvoza.conf"_s;
}

QVariant ReadSetting(const QString& key) {
    const QString path = StorePath();
    if (Inspect(path) != PathKind::RegularFile) return QVariant();
    const QSettings store = OpenStore(path);
    // A garbled file reads as FormatError with no keys; an unreadable one as
    // AccessError. Neither is worth more than the defaults.
    if (store.status() != QSettings::NoError) return QVariant();
    return store.value(key);
}

bool WriteSetting(const QString& key, const QString& value) {
    const QString path = StorePath();
    // QSettings takes a lock file beside the store before writing, and reads
    // one that is there already to see whether it is stale: that read blocks
    // on a FIFO, and waits for good on a directory or a dangling symlink.
    const QString lock = path + u".lock"_s;
    const QString* refused = Inspect(path) == PathKind::Other ? &path
                             : !LockUsable(lock)              ? &lock
                                                              : nullptr;
    if (refused) {
        // QSettings would replace the store with a regular file (through a
        // symlink to a device node, the node itself): leave it be and play on
        // unsaved.
        static bool said = false;
        if (!said) {
            said = true;
            qWarning("vuvoza: %s is not a regular file; settings are not saved",
                     qUtf8Printable(*refused));
        }
        return false;
    }
    QSettings store = OpenStore(path);
    store.setValue(key, value);
    // QSettings writes lazily; without sync() a process ending right after
    // this call would lose the value.
    store.sync();
    return store.status() == QSettings::NoError;
}

namespace {

// The one digit from `lo` to `hi` that the game writes, or nothing.
std::optional<int> ParseDigit(const QVariant& value, int lo, int hi) {
    // Only text: QSettings hands back lists, byte arrays and other variants
    // for values written in their INI syntax, and converting those with
    // toString() or toInt() would accept what the game never writes.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 1) return std::nullopt;
    const char16_t c = text.front().unicode();
    if (c < u'0' + lo || c > u'0' + hi) return std::nullopt;
    return c - u'0';
}

}  // namespace

std::optional<std::int16_t> ParseLayers(const QVariant& value) {
    const std::optional<int> v = ParseDigit(value, kMinLastRow, kMaxLastRow);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

std::optional<int> ParseZoom(const QVariant& value) {
    return ParseDigit(value, zoom::kMin, zoom::kMax);
}

std::optional<std::int16_t> ReadLayers() {
    return ParseLayers(ReadSetting(kLayers));
}

bool WriteLayers(std::int16_t lastRow) {
    return WriteSetting(kLayers, QString::number(lastRow));
}

std::optional<int> ReadZoom() {
    return ParseZoom(ReadSetting(kZoom));
}

bool WriteZoom(int zoom) {
    return WriteSetting(kZoom, QString::number(zoom));
}

}  // namespace vuvoza

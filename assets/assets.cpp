#include "assets/assets.h"

#include <QImage>
#include <QImageReader>
#include <QSize>

#include "render/sheet.h"

// Outside any namespace, as Q_INIT_RESOURCE requires. The resources are
// linked in as an object library already; naming the initialiser here as well
// keeps them registered even if a future link step drops unreferenced objects.
static void InitAssetResources() { Q_INIT_RESOURCE(vuvoza_assets); }

namespace vuvoza {

namespace {

void EnsureResources() {
    static const bool done = (InitAssetResources(), true);
    (void)done;
}

QString Hex(Pixel p) { return QStringLiteral("#%1").arg(p, 6, 16, QLatin1Char('0')); }

}  // namespace

std::optional<Surface> LoadSpriteSheet(const QString& path, QString* error) {
    EnsureResources();
    auto fail = [error](const QString& message) -> std::optional<Surface> {
        if (error) *error = message;
        return std::nullopt;
    };

    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("The sprite sheet %1 could not be read: %2.")
                        .arg(path, reader.errorString()));
    if (image.width() != sheet::kWidth || image.height() != sheet::kHeight)
        return fail(QStringLiteral("The sprite sheet %1 is %2 x %3 pixels; it must be %4 x %5.")
                        .arg(path)
                        .arg(image.width())
                        .arg(image.height())
                        .arg(sheet::kWidth)
                        .arg(sheet::kHeight));
    // A sheet converted to true colour or re-quantised would still decode;
    // only the exact table guarantees that masks and tiles combine bit-exactly.
    if (image.format() != QImage::Format_Indexed8)
        return fail(QStringLiteral("The sprite sheet %1 is not a %2-colour palette picture.")
                        .arg(path)
                        .arg(sheet::kColours));
    const QList<QRgb> table = image.colorTable();
    if (table.size() != sheet::kColours)
        return fail(QStringLiteral("The sprite sheet %1 has %2 colours; it must have exactly %3.")
                        .arg(path)
                        .arg(table.size())
                        .arg(sheet::kColours));
    for (int i = 0; i < sheet::kColours; ++i) {
        const Pixel want = sheet::kPalette[static_cast<std::size_t>(i)];
        const QRgb got = table[i];
        if (qAlpha(got) != 255 || (got & 0xFFFFFFu) != want)
            return fail(QStringLiteral("The sprite sheet %1 has colour %2 as %3; it must be %4.")
                            .arg(path)
                            .arg(i)
                            .arg(qAlpha(got) != 255 ? QStringLiteral("transparent") : Hex(got & 0xFFFFFFu))
                            .arg(Hex(want)));
    }

    Surface surface(sheet::kWidth, sheet::kHeight);
    for (int y = 0; y < sheet::kHeight; ++y) {
        const uchar* line = image.constScanLine(y);
        Pixel* out = surface.row(y);
        for (int x = 0; x < sheet::kWidth; ++x) {
            if (line[x] >= sheet::kColours)
                return fail(QStringLiteral("The sprite sheet %1 uses colour %2, beyond its table.")
                                .arg(path)
                                .arg(line[x]));
            out[x] = sheet::kPalette[line[x]];
        }
    }
    return surface;
}

QIcon WindowIcon() {
    EnsureResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon%1.png").arg(size), QSize(size, size));
    return icon;
}

QPixmap LogoPixmap() {
    EnsureResources();
    return QPixmap(QStringLiteral(":/logo.png"));
}

}  // namespace vuvoza

// vuvoza_dialog_pictures: the English dialogs for the README, drawn by the
// game's own widgets under the offscreen platform.
//
//   vuvoza_dialog_pictures OUTDIR
//
// Writes OUTDIR/about-english.png, completion-english.png, keys-english.png
// and records-english.png: the About dialog, the completion message of a
// first record, the Keys window and the Records dialog then, with the English
// catalogue loaded. The offscreen platform draws no
// window frames, so the titles are not in the pictures.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>

#include "about/about_dialog.h"
#include "assets/assets.h"
#include "tests/support/open_window.h"
#include "tests/support/window_parts.h"
#include "ui/keys_window.h"
#include "ui/main_window.h"
#include "ui/records_dialog.h"
#include "ui/translation.h"

using namespace Qt::StringLiterals;

namespace {

bool Save(QWidget* w, const QString& path) {
    QApplication::processEvents();
    if (w->grab().save(path)) return true;
    std::fprintf(stderr, "vuvoza_dialog_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vuvoza_dialog_pictures OUTDIR\n");
        return 2;
    }
    // A scratch settings store, so that no stored zoom or size is read.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTranslator english;
    if (!vuvoza::LoadCatalogue(english, vuvoza::Catalogue::English)) return 1;
    QCoreApplication::installTranslator(&english);
    const QString out = QString::fromLocal8Bit(argv[1]) + u'/';

    std::optional<vuvoza::Surface> sheet = vuvoza::LoadSpriteSheet();
    if (!sheet) return 1;
    vuvoza::MainWindow window(std::move(*sheet));
    window.show();

    vuvoza::AboutDialog::Open(window.windowIcon());
    bool ok =
        Save(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>(), out + u"about-english.png"_s);
    vuvoza::KeysWindow::Open(&window, Parts(window).commands());
    ok = Save(vuvoza::testing::OpenWindow<vuvoza::KeysWindow>(), out + u"keys-english.png"_s) && ok;
    // A shuffled deal a third of a turn from home, solved in two turns the
    // other way. This program's own loop runs until the message opens.
    vuvoza::Session& session = Parts(window).session();
    session.Shuffle();
    const vuvoza::GroupAddress group{0, 1};
    vuvoza::Position away = vuvoza::SolvedPosition(Parts(window).game().lastRow());
    vuvoza::ApplyDealTurn(away, {group, true});
    session.ShowPosition(away);
    session.Play({group, true});
    session.Play({group, true});
    QElapsedTimer waited;
    waited.start();
    while (!Parts(window).platform().completionMessage() && waited.elapsed() < 10'000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QMessageBox* box = Parts(window).platform().completionMessage();
    if (!box) return 1;
    ok = Save(box, out + u"completion-english.png"_s) && ok;
    box->accept();
    vuvoza::RecordsDialog::Open(&window, Parts(window).settings(), Parts(window).commands());
    ok = Save(vuvoza::testing::OpenWindow<vuvoza::RecordsDialog>(),
              out + u"records-english.png"_s) &&
         ok;
    window.close();
    return ok ? 0 : 1;
}

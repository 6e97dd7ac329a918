// The About dialog: version, the game window's icon, the logo and the home-page
// link, in a fixed 288 x 152 layout, which grows only where a translated text
// would not fit in it.
//
// There is at most one dialog. It has no owner and is modeless, so the game
// window stays playable beside it, also while a turn animates; it touches no
// game state. Closing it in any way (OK, Enter, Escape, the title bar's close
// button) discards it, and the next Open builds it afresh, centred on the screen.
#pragma once

#include <functional>

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QUrl>

class QLabel;
class QPushButton;
class QWidget;

namespace vuvoza {

class WindowCentring;

class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    // Hands an address to the desktop; returns whether it was taken. The
    // result is ignored: a link that cannot be opened is not reported.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Shows the dialog with `icon` as its window icon and in its icon box,
    // creating it centred on the screen if none is open, else refreshing the
    // open one and raising it. Returns at once, with the open dialog.
    static AboutDialog* Open(const QIcon& icon);

    // Replaces what a click on the link calls (QDesktopServices::openUrl by
    // default; an empty function restores that). Returns the previous opener,
    // so a test can put it back.
    static UrlOpener SetUrlOpener(UrlOpener opener);

    // Client-area layout of the source texts, in pixels. Tests check the
    // widgets against these.
    static constexpr int kClientWidth = 288;
    static constexpr int kClientHeight = 152;
    // The link is sized to its text and keeps this right edge, lined up with
    // the OK button, whatever length the configured address has (both move
    // by as much as longer texts widen and lengthen the dialog).
    static constexpr int kUrlRight = 56 + 221;
    static constexpr int kUrlTop = 132;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AboutDialog();

    void SetIcon(const QIcon& icon);
    void FitTexts();
    void PlaceUrl();
    void SkipTaskbar();
    // The link's click: the home page in the desktop's browser.
    void OpenHomePage();

    QLabel* version_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* description_;
    QWidget* grooveDark_;
    QWidget* grooveLight_;
    QLabel* logo_;
    QLabel* disclaimer_;
    QPushButton* okButton_;
    QLabel* homePageCaption_;
    QLabel* homePageLink_;
    WindowCentring* centring_;
    // How much wider and taller than the source layout the texts need it.
    QSize grown_{0, 0};
};

}  // namespace vuvoza

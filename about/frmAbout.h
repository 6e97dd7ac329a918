// The About dialog: version, the game window's icon, the logo and the home-page
// link, in a fixed 288 x 152 layout.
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
#include <QUrl>

class QLabel;
class QPushButton;
class QWidget;

namespace vuvoza {

class WindowCentring;

class frmAbout final : public QDialog {
    Q_OBJECT

public:
    // Hands an address to the desktop; returns whether it was taken. The
    // result is ignored: a link that cannot be opened is not reported.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Shows the dialog with `icon` as its window icon and in picIcon, creating
    // it centred on the screen if none is open, else refreshing the open one
    // and raising it. Returns at once. Safe from inside the turn animation's
    // event pumping.
    static void Open(const QIcon& icon);

    // The open dialog, or nullptr once it has been closed (even while its
    // deletion is still pending).
    static frmAbout* Current();

    // Replaces what a click on the link calls (QDesktopServices::openUrl by
    // default; an empty function restores that). Returns the previous opener,
    // so a test can put it back.
    static UrlOpener SetUrlOpener(UrlOpener opener);

    // Client-area layout, in pixels. Tests check the widgets against these.
    static constexpr int kClientWidth = 288;
    static constexpr int kClientHeight = 152;
    // The link is sized to its text and keeps this right edge, lined up with
    // the OK button, whatever length the configured address has.
    static constexpr int kUrlRight = 56 + 221;
    static constexpr int kUrlTop = 132;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAbout();

    void SetIcon(const QIcon& icon);
    void PlaceUrl();
    void SkipTaskbar();
    void cmdOK_Click();
    void lblHPURL_Click();

    QLabel* lblVersion;
    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblDescription;
    QWidget* Line1_1;
    QWidget* Line1_0;
    QLabel* picIcon2;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QLabel* lblHPCaption;
    QLabel* lblHPURL;
    WindowCentring* centring_;

    static QPointer<frmAbout> current;
};

}  // namespace vuvoza

#include "about/about_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <xcb/xcb.h>

#include "assets/assets.h"
#include "desktop/single_window.h"
#include "desktop/window_centring.h"
#include "desktop/x11.h"
#include "vuvoza_config.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

AboutDialog::UrlOpener& Opener() {
    static AboutDialog::UrlOpener opener;
    return opener;
}

// A Japanese gothic, whose metrics the fixed layout is made for, then the
// gothics a Linux desktop has, then the system font, so the Japanese texts
// always find glyphs.
QFont GothicFont(int pointSize) {
    QFont font = QApplication::font();
    QStringList families{u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s};
    families += QApplication::font().families();
    font.setFamilies(families);
    font.setPointSize(pointSize);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text,
                  Qt::Alignment horizontal = Qt::AlignLeft) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setGeometry(place);
    // Plain text: the address is a build setting and must show, and open, as
    // it is written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setText(text);
    return label;
}

// A picture box: the picture at the top left inside a 2-pixel sunken border.
QLabel* MakePicture(QWidget* parent, const char* name, QPoint topLeft) {
    auto* box = new QLabel(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setGeometry(QRect(topLeft, QSize(36, 36)));
    return box;
}

// One stroke of the etched separator: a strip filled with a palette colour, so
// it follows the desktop's 3D colours the way a drawn line would.
QWidget* MakeStroke(QWidget* parent, const char* name, const QRect& place,
                    QPalette::ColorRole role) {
    auto* stroke = new QWidget(parent);
    stroke->setObjectName(QLatin1StringView(name));
    stroke->setGeometry(place);
    stroke->setBackgroundRole(role);
    stroke->setAutoFillBackground(true);
    return stroke;
}

}  // namespace

AboutDialog::AboutDialog() {
    setObjectName(u"aboutDialog"_s);
    // Fixed dialog frame: title and close button only (under openbox with
    // OfferNoMinimise as well, in Open). Qt::Tool would also keep it out of
    // the task bar, but it makes a utility window, not a dialog, and openbox
    // still lets that minimise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QCoreApplication::translate("About", "Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the game window decides when the program ends; an About dialog
    // left open must not keep it running after the game window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(GothicFont(9));
    // The dialog has no owner whose screen it could follow.
    centring_ = new WindowCentring(this, WindowCentring::On::PrimaryScreen);

    version_ = MakeLabel(this, "version", {8, 4, 187, 15},
                         u"Vuvoza "_s + QLatin1StringView(VUVOZA_VERSION));
    icon_ = MakePicture(this, "icon", {8, 24});

    title_ = MakeLabel(this, "title", {48, 24, 227, 32}, u"Vuvoza"_s);
    title_->setFont(GothicFont(24));

    description_ =
        MakeLabel(this, "description", {48, 56, 235, 14},
                  QCoreApplication::translate("About", "%1 プログラム: Vuvoza 開発チーム")
                      .arg(QLatin1StringView(VUVOZA_RELEASE_DATE)),
                  Qt::AlignRight);

    // Dark above light reads as a groove cut into the dialog.
    grooveDark_ = MakeStroke(this, "grooveDark", {4, 75, 280, 1}, QPalette::Shadow);
    grooveLight_ = MakeStroke(this, "grooveLight", {4, 76, 280, 2}, QPalette::Light);

    logo_ = MakePicture(this, "logo", {8, 80});
    const QPixmap logo = LogoPixmap();
    logo_->setPixmap(logo);
    if (!logo.isNull()) {
        const QSize frame(2 * logo_->frameWidth(), 2 * logo_->frameWidth());
        logo_->resize(logo.deviceIndependentSize().toSize() + frame);
    }

    disclaimer_ = MakeLabel(
        this, "disclaimer", {48, 88, 177, 27},
        QCoreApplication::translate("About", "本ソフトの使用による損害に作者は責任を負いません。"));
    disclaimer_->setWordWrap(true);

    okButton_ = new QPushButton(QCoreApplication::translate("About", "OK"), this);
    okButton_->setObjectName(u"okButton"_s);
    okButton_->setGeometry(224, 104, 55, 23);
    okButton_->setDefault(true);
    okButton_->setFocus();
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);

    homePageCaption_ = MakeLabel(this, "homePageCaption", {8, 120, 185, 13},
                                 QCoreApplication::translate("About", "ホームページ:"));

    homePageLink_ = MakeLabel(this, "homePageLink", {56, kUrlTop, 221, 12},
                              QLatin1StringView(VUVOZA_HOMEPAGE), Qt::AlignRight);
    QFont link = GothicFont(9);
    link.setUnderline(true);
    homePageLink_->setFont(link);
    QPalette blue = homePageLink_->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    homePageLink_->setPalette(blue);
    homePageLink_->setCursor(Qt::UpArrowCursor);
    homePageLink_->installEventFilter(this);
    FitTexts();
    PlaceUrl();
}

AboutDialog* AboutDialog::Open(const QIcon& icon) {
    static SingleWindow<AboutDialog> shown;
    AboutDialog* open = shown.Show([] {
        auto* made = new AboutDialog;
        made->SkipTaskbar();
        OfferNoMinimise(made);
        made->centring_->Centre();
        return made;
    });
    open->SetIcon(icon);
    return open;
}

AboutDialog::UrlOpener AboutDialog::SetUrlOpener(UrlOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

void AboutDialog::SetIcon(const QIcon& icon) {
    setWindowIcon(icon);
    icon_->setPixmap(icon.pixmap(QSize(32, 32)));
}

// The places are made for the source texts and stay exactly as they are
// while every text fits. A longer text widens the dialog by what the widest
// one-line text lacks, the right-hand controls moving along, and then
// lengthens the warning downwards by what its lines lack, the home-page rows
// moving along. (A layout manager would fit any text too, but it would also
// move every control of the source layout.)
void AboutDialog::FitTexts() {
    for (const QLabel* line : {version_, title_, description_, homePageCaption_})
        grown_.rwidth() = std::max(grown_.width(), line->sizeHint().width() - line->width());
    const int dx = grown_.width();
    if (dx > 0) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{version_, title_, description_, grooveDark_,
                                             grooveLight_, disclaimer_, homePageCaption_})
            w->resize(w->width() + dx, w->height());
        okButton_->move(okButton_->x() + dx, okButton_->y());
    }
    grown_.rheight() =
        std::max(0, disclaimer_->heightForWidth(disclaimer_->width()) - disclaimer_->height());
    const int dy = grown_.height();
    if (dy > 0) {
        disclaimer_->resize(disclaimer_->width(), disclaimer_->height() + dy);
        homePageCaption_->move(homePageCaption_->x(), homePageCaption_->y() + dy);
    }
    setFixedSize(QSize(kClientWidth, kClientHeight) + grown_);
}

// Sized to its text and right-aligned: the right edge stays put, so the
// clickable area (and the up-arrow pointer) covers the address and no more.
void AboutDialog::PlaceUrl() {
    const QSize text = homePageLink_->sizeHint();
    const int right = kUrlRight + grown_.width();
    const int width = std::min(text.width(), right);
    homePageLink_->setGeometry(right - width, kUrlTop + grown_.height(), width, text.height());
}

// Qt has no flag for this, and _NET_WM_STATE is only honoured as the window
// is mapped. Qt's xcb plugin merges its own states into whatever the property
// already holds when it maps a window, so setting it on the native window
// before the first show is enough. Other platforms keep their default.
void AboutDialog::SkipTaskbar() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const auto window = static_cast<xcb_window_t>(winId());
    const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1,
                        &skip);
    xcb_flush(connection);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == homePageLink_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is a left press released over the label.
        if (mouse->button() == Qt::LeftButton &&
            homePageLink_->rect().contains(mouse->position().toPoint())) {
            OpenHomePage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Opens exactly what the label shows. QDesktopServices hands the address to
// the desktop's URL handler; a shell command line is never built from it.
void AboutDialog::OpenHomePage() {
    const QUrl url(homePageLink_->text());
    if (const UrlOpener& opener = Opener())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

}  // namespace vuvoza

// The About dialog on its own: one dialog at a time, every way of closing,
// centring on each creation, the link, and the fixed layout.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "tests/support/open_window.h"
#include "about/about_dialog.h"
#include "tests/about/about_fixture.h"
#include "vuvoza_config.h"

using namespace Qt::StringLiterals;
using vuvoza::AboutDialog;

namespace {

QIcon SolidIcon(QColor colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

int OpenDialogs() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<AboutDialog*>(w) != nullptr && w->isVisible()) {
            ++n;
        }
    }
    return n;
}

template <typename T>
T* Control(const char* name) {
    return vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->findChild<T*>(QLatin1StringView(name));
}

QImage PicIconImage() {
    return Control<QLabel>("icon")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

enum class Closing { OkButton, Enter, Escape, CloseButton };

}  // namespace

Q_DECLARE_METATYPE(Closing)

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(vuvoza::testing::CloseAboutDialog()); }

    void secondOpenReusesTheDialog() {
        AboutDialog::Open(SolidIcon(Qt::red));
        QPointer<AboutDialog> first = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        QVERIFY(first);
        const QIcon blue = SolidIcon(Qt::blue);
        AboutDialog::Open(blue);
        QCOMPARE(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>(), first.data());
        QCOMPARE(OpenDialogs(), 1);
        // Both steps of the opening are repeated on the open dialog.
        QCOMPARE(first->windowIcon().cacheKey(), blue.cacheKey());
        QCOMPARE(PicIconImage().pixelColor(16, 16), QColor(Qt::blue));
    }

    void closingDiscardsAndReopeningCentres_data() {
        QTest::addColumn<Closing>("how");
        QTest::newRow("OK button") << Closing::OkButton;
        QTest::newRow("Enter") << Closing::Enter;
        QTest::newRow("Escape") << Closing::Escape;
        QTest::newRow("title bar close") << Closing::CloseButton;
    }
    void closingDiscardsAndReopeningCentres() {
        QFETCH(Closing, how);
        AboutDialog::Open(SolidIcon(Qt::red));
        QPointer<AboutDialog> dialog = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->move(3, 5);  // the user dragged it aside

        switch (how) {
            case Closing::OkButton:
                QTest::mouseClick(Control<QPushButton>("okButton"), Qt::LeftButton);
                break;
            case Closing::Enter: QTest::keyClick(dialog, Qt::Key_Return); break;
            case Closing::Escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
            case Closing::CloseButton:
                // What the window manager's close button delivers.
                dialog->windowHandle()->close();
                break;
        }
        QCOMPARE(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>(), nullptr);
        QTRY_VERIFY(dialog.isNull());

        const QIcon green = SolidIcon(Qt::green);
        AboutDialog::Open(green);
        AboutDialog* again = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        QVERIFY(again != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(again));
        QCOMPARE(again->frameGeometry().center(), again->screen()->availableGeometry().center());
        QCOMPARE(again->windowIcon().cacheKey(), green.cacheKey());
        QCOMPARE(PicIconImage().pixelColor(16, 16), QColor(Qt::green));
    }

    // A closed dialog stays behind, hidden, until its deferred deletion runs
    // (a modal box's event loop does not run them); the next opening must
    // build a new one rather than show that one, which is about to be
    // deleted.
    void reopeningWhileTheOldDialogAwaitsDeletion() {
        AboutDialog::Open(SolidIcon(Qt::red));
        QPointer<AboutDialog> old = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        old->close();
        QVERIFY(!old.isNull());
        AboutDialog::Open(SolidIcon(Qt::red));
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() != old.data());
        QTRY_VERIFY(old.isNull());
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() != nullptr);
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->isVisible());
    }

    void linkHandsItsTextToTheOpener() {
        QList<QUrl> opened;
        const auto previous = AboutDialog::SetUrlOpener([&opened](const QUrl& url) {
            opened.append(url);
            return false;  // as when no browser is there: nothing may be reported
        });
        AboutDialog::Open(SolidIcon(Qt::red));
        auto* link = Control<QLabel>("homePageLink");
        QCOMPARE(link->text(), QStringLiteral(VUVOZA_HOMEPAGE));

        QTest::mouseClick(link, Qt::LeftButton);
        AboutDialog::SetUrlOpener(previous);

        QCOMPARE(opened, QList<QUrl>{QUrl(link->text())});
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() != nullptr);
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->isVisible());
    }

    void frame() {
        AboutDialog::Open(SolidIcon(Qt::red));
        AboutDialog* dialog = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        QCOMPARE(dialog->windowTitle(), u"Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]"_s);
        QCOMPARE(dialog->size(), QSize(288, 152));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(dialog->parentWidget() == nullptr);
        QVERIFY(!dialog->isModal());

        auto* ok = Control<QPushButton>("okButton");
        QVERIFY(ok->isDefault());
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(QApplication::focusWidget(), ok);
    }

    void controlsAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("version") << u"version"_s << QRect(8, 4, 187, 15);
        QTest::newRow("icon") << u"icon"_s << QRect(8, 24, 36, 36);
        QTest::newRow("title") << u"title"_s << QRect(48, 24, 227, 32);
        QTest::newRow("description") << u"description"_s << QRect(48, 56, 235, 14);
        QTest::newRow("Line1 1") << u"grooveDark"_s << QRect(4, 75, 280, 1);
        QTest::newRow("Line1 0") << u"grooveLight"_s << QRect(4, 76, 280, 2);
        QTest::newRow("logo") << u"logo"_s << QRect(8, 80, 36, 36);
        QTest::newRow("disclaimer") << u"disclaimer"_s << QRect(48, 88, 177, 27);
        QTest::newRow("okButton") << u"okButton"_s << QRect(224, 104, 55, 23);
        QTest::newRow("homePageCaption") << u"homePageCaption"_s << QRect(8, 120, 185, 13);
    }
    void controlsAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        AboutDialog::Open(SolidIcon(Qt::red));
        auto* control = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), place);
    }

    void looks() {
        AboutDialog::Open(SolidIcon(Qt::red));
        QCOMPARE(Control<QLabel>("version")->text(), u"Vuvoza "_s + QStringLiteral(VUVOZA_VERSION));
        QCOMPARE(Control<QLabel>("title")->font().pointSize(), 24);
        QCOMPARE(Control<QLabel>("title")->font().families().first(), u"ＭＳ Ｐゴシック"_s);
        QVERIFY(Control<QLabel>("description")->alignment().testFlag(Qt::AlignRight));
        QCOMPARE(Control<QWidget>("grooveDark")->backgroundRole(), QPalette::Shadow);
        QCOMPARE(Control<QWidget>("grooveLight")->backgroundRole(), QPalette::Light);
        QCOMPARE(Control<QLabel>("icon")->pixmap().deviceIndependentSize(), QSizeF(32, 32));
        QVERIFY(!Control<QLabel>("logo")->pixmap().isNull());

        // The link: sized to its text, its right edge where the layout has it.
        auto* link = Control<QLabel>("homePageLink");
        QCOMPARE(link->geometry().top(), AboutDialog::kUrlTop);
        QCOMPARE(link->geometry().x() + link->width(), AboutDialog::kUrlRight);
        QCOMPARE(link->size(), link->sizeHint());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(link->font().underline());
        QCOMPARE(link->font().pointSize(), 9);
        QCOMPARE(link->font().families().first(), u"ＭＳ Ｐゴシック"_s);
        QCOMPARE(link->cursor().shape(), Qt::UpArrowCursor);
    }

    // The description is one line with the release date and the programmer,
    // whole within its label; the keys are the Keys window's.
    void descriptionNamesTheProgrammerAndFits() {
        AboutDialog::Open(SolidIcon(Qt::red));
        auto* d = Control<QLabel>("description");
        QVERIFY2(d->text().startsWith(QStringLiteral(VUVOZA_RELEASE_DATE)), qPrintable(d->text()));
        QVERIFY2(d->text().contains(u"プログラム:"_s), qPrintable(d->text()));
        QVERIFY2(!d->text().contains(u"ヒント"_s), qPrintable(d->text()));
        QVERIFY(!d->wordWrap());
        QVERIFY2(QFontMetrics(d->font()).horizontalAdvance(d->text()) <= d->width(),
                 qPrintable(QString::number(QFontMetrics(d->font()).horizontalAdvance(d->text()))));
    }

    // Without a Japanese face the texts would show as boxes.
    void japaneseTextsHaveGlyphs() {
        AboutDialog::Open(SolidIcon(Qt::red));
        QList<QPair<QFont, QString>> texts{
            {vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->font(), vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->windowTitle()}};
        for (const char* name : {"description", "disclaimer", "homePageCaption"}) {
            texts.append({Control<QLabel>(name)->font(), Control<QLabel>(name)->text()});
        }
        for (const auto& [font, text] : texts) {
            const QFontMetrics metrics(font);
            for (const char32_t c : text.toUcs4()) {
                QVERIFY2(c < 0x80 || metrics.inFontUcs4(c), qPrintable(u"no glyph for "_s + text));
            }
        }
    }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"

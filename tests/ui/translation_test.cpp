// Which catalogue a player's languages choose, and the game in English: the
// menus, the completion message and an About dialog in which nothing is cut.
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTranslator>
#include <tuple>

#include "about/about_dialog.h"
#include "tests/support/open_window.h"
#include "tests/ui/window_support.h"
#include "ui/records_dialog.h"
#include "ui/translation.h"

using namespace Qt::StringLiterals;
using vuvoza::AboutDialog;
using vuvoza::Catalogue;

Q_DECLARE_METATYPE(Catalogue)

namespace {

// The labels of the open About dialog that hold a text.
QList<QLabel*> TextLabels() {
    QList<QLabel*> labels;
    for (QLabel* l : vuvoza::testing::OpenWindow<AboutDialog>()->findChildren<QLabel*>())
        if (!l->text().isEmpty()) labels.append(l);
    return labels;
}

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    // The lists are what Qt 6.4's QLocale::system().uiLanguages() gives for
    // the environment named in each row.
    void catalogueForLanguages_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<Catalogue>("catalogue");
        const auto row = [](const char* env, QStringList languages, Catalogue c) {
            QTest::newRow(env) << languages << c;
        };
        row("LANG=C, LANG=POSIX, LANG=C.UTF-8, LC_ALL=C over LANG=ja_JP", {u"C"_s},
            Catalogue::Source);
        row("nothing known", {}, Catalogue::Source);
        row("LANG=ja_JP.UTF-8", {u"ja-JP"_s, u"ja-Jpan-JP"_s, u"ja"_s}, Catalogue::Japanese);
        row("LANG=en_US.UTF-8", {u"en-US"_s, u"en-Latn-US"_s, u"en"_s}, Catalogue::English);
        row("LANG=en_GB.UTF-8", {u"en-GB"_s, u"en-Latn-GB"_s, u"en"_s}, Catalogue::English);
        row("LANG=de_DE.UTF-8", {u"de-DE"_s, u"de-Latn-DE"_s, u"de"_s}, Catalogue::English);
        row("LANG=zh_CN.UTF-8", {u"zh-CN"_s, u"zh-Hans-CN"_s, u"zh"_s}, Catalogue::English);
        row("LANG=ja_JP.UTF-8 LANGUAGE=fr", {u"fr"_s, u"fr-Latn-FR"_s, u"fr-FR"_s},
            Catalogue::English);
        row("LANG=de_DE.UTF-8 LANGUAGE=ja:en",
            {u"ja"_s, u"ja-Jpan-JP"_s, u"ja-JP"_s, u"en"_s, u"en-Latn-US"_s, u"en-US"_s},
            Catalogue::Japanese);
        row("LANG=fr_FR.UTF-8 LANGUAGE=fr:ja",
            {u"fr"_s, u"fr-Latn-FR"_s, u"fr-FR"_s, u"ja"_s, u"ja-Jpan-JP"_s, u"ja-JP"_s},
            Catalogue::Japanese);
        row("LANG=ja_JP.UTF-8 LANGUAGE=de:en:ja",
            {u"de"_s, u"de-Latn-DE"_s, u"de-DE"_s, u"en"_s, u"en-Latn-US"_s, u"en-US"_s, u"ja"_s,
             u"ja-Jpan-JP"_s, u"ja-JP"_s},
            Catalogue::English);
        row("LANG=C LANGUAGE=de", {u"de"_s, u"de-Latn-DE"_s, u"de-DE"_s}, Catalogue::English);
        row("POSIX form", {u"ja_JP"_s}, Catalogue::Japanese);
    }
    void catalogueForLanguages() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(Catalogue, catalogue);
        QCOMPARE(vuvoza::ChooseCatalogue(uiLanguages), catalogue);
    }

    // The environment ctest runs this under, read by Qt itself: ties the table
    // above to Qt's reading of LANGUAGE and the LC_ variables.
    void catalogueForThisEnvironment() {
        const QString expected = qEnvironmentVariable("VUVOZA_TEST_CATALOGUE");
        if (expected.isEmpty()) QSKIP("run by ctest with VUVOZA_TEST_CATALOGUE set");
        const Catalogue chosen = vuvoza::ChooseCatalogue(QLocale::system().uiLanguages());
        const QString name = chosen == Catalogue::English    ? u"English"_s
                             : chosen == Catalogue::Japanese ? u"Japanese"_s
                                                             : u"Source"_s;
        QCOMPARE(name, expected);
    }

    void sourceLoadsNothing() {
        QTranslator translator;
        QVERIFY(vuvoza::LoadCatalogue(translator, Catalogue::Source));
        QVERIFY(translator.isEmpty());
    }

    void englishWindowAndCompletion() {
        QTranslator english;
        QVERIFY(vuvoza::LoadCatalogue(english, Catalogue::English));
        QCoreApplication::installTranslator(&english);
        {
            const auto w = vuvoza::testing::Open();
            QCOMPARE(Parts(w).gameMenu()->title(), u"&Game"_s);
            QCOMPARE(Parts(w).layersMenu()->title(), u"&Layers"_s);
            QCOMPARE(Parts(w).action(vuvoza::Command::Shuffle)->text(), u"&Shuffle"_s);
            QCOMPARE(Parts(w).action(vuvoza::Command::About)->text(), u"&About"_s);
            QCOMPARE(Parts(w).action(vuvoza::Command::ColourSafeTiles)->text(),
                     u"&Colour-safe tiles"_s);
            // The longer English captions still fit the 192-pixel bar in one
            // row.
            QMenuBar* bar = w->menuBar();
            const QList<QAction*> items = bar->actions();
            QCOMPARE(bar->actionGeometry(items.constLast()).top(),
                     bar->actionGeometry(items.constFirst()).top());
            QVERIFY(bar->actionGeometry(items.constLast()).right() < w->width());
            Parts(w).platform().ShowCompletionMessage();
            QMessageBox* box = vuvoza::testing::WaitForCompletion(*w);
            QVERIFY(box != nullptr);
            QCOMPARE(box->text(), u"Every tile is home!"_s);
            QCOMPARE(box->windowTitle(), u"Vuvoza [Solved]"_s);
            box->accept();
        }
        QCoreApplication::removeTranslator(&english);
    }

    // A Japanese player's menus speak Japanese beside the Japanese dialogs;
    // the texts written in Japanese stay exactly as they are.
    void japaneseMenus() {
        QTranslator japanese;
        QVERIFY(vuvoza::LoadCatalogue(japanese, Catalogue::Japanese));
        QCoreApplication::installTranslator(&japanese);
        {
            const auto w = vuvoza::testing::Open();
            QCOMPARE(Parts(w).gameMenu()->title(), u"ゲーム(&G)"_s);
            QCOMPARE(Parts(w).layersMenu()->title(), u"段数(&L)"_s);
            QCOMPARE(Parts(w).action(vuvoza::Command::Shuffle)->text(), u"シャッフル(&S)"_s);
            QCOMPARE(Parts(w).action(vuvoza::Command::About)->text(), u"(&?)"_s);
            QMenuBar* bar = w->menuBar();
            for (QAction* title : bar->actions())
                QVERIFY(bar->actionGeometry(title).right() < w->width());
            Parts(w).platform().ShowCompletionMessage();
            QMessageBox* box = vuvoza::testing::WaitForCompletion(*w);
            QVERIFY(box != nullptr);
            QCOMPARE(box->text(), u"完成しました"_s);
            QCOMPARE(box->windowTitle(), u"Vuvoza [完成]"_s);
            box->accept();
        }
        QCoreApplication::removeTranslator(&japanese);
    }

    // The completion's line and the Records dialog in English, the turns in
    // the singular and the plural.
    void englishRecords() {
        using vuvoza::testing::By;
        using vuvoza::testing::CompleteShuffledDeal;
        vuvoza::testing::ClearStore();
        QTranslator english;
        QVERIFY(vuvoza::LoadCatalogue(english, Catalogue::English));
        QCoreApplication::installTranslator(&english);
        {
            const auto w = vuvoza::testing::Open();
            QCOMPARE(Parts(w).action(vuvoza::Command::Records)->text(), u"S&tatistics"_s);
            const QString today = QDate::currentDate().toString(Qt::ISODate);
            const QList<std::tuple<int, By, QString>> solves{
                {3, By::Player, u"Solved in 3 turns: a new record."_s},
                {1, By::Player, u"Solved in 1 turn: a new record (it was 3 turns)."_s},
                {2, By::Player, u"Solved in 2 turns. The record is 1 turn (%1)."_s.arg(today)},
                {1, By::Hint,
                 u"Solved in 1 turn. Solves with a hint are not recorded; the record is 1 turn (%1)."_s
                     .arg(today)},
            };
            for (const auto& [turns, by, line] : solves) {
                QMessageBox* box = CompleteShuffledDeal(*w, turns, by);
                QVERIFY(box != nullptr);
                QCOMPARE(box->text(), u"Every tile is home!"_s);
                QCOMPARE(box->informativeText(), line);
                QVERIFY(vuvoza::testing::LineBeneathIsOneLine(*box));
                box->accept();
                QTRY_VERIFY(!Parts(w).platform().completionMessage());
            }
            Parts(w).action(vuvoza::Command::Records)->trigger();
            vuvoza::RecordsDialog* d = vuvoza::testing::OpenWindow<vuvoza::RecordsDialog>();
            QVERIFY(d != nullptr);
            QCOMPARE(d->windowTitle(), u"Vuvoza [Statistics]"_s);
            QTableWidget* table = d->table();
            QStringList headers, cells;
            for (int c = 0; c < table->columnCount(); ++c)
                headers << table->horizontalHeaderItem(c)->text();
            QCOMPARE(headers.join(u'|'), u"Size|Fewest turns|Date|Its deal's shortest|Best time"_s);
            for (int r : {0, 3})
                for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
            QCOMPARE(cells.join(u'|'), u"4 rows|—|—|—|—|7 rows|1 turn|"_s + today + u"|—|00:00"_s);
            d->close();
        }
        QCoreApplication::removeTranslator(&english);
    }

    // Every text whole inside its label, every label inside the dialog, no
    // two labels on top of each other; the source layout where it has room.
    void englishAboutDialogCutsNothing() {
        QTranslator english;
        QVERIFY(vuvoza::LoadCatalogue(english, Catalogue::English));
        QCoreApplication::installTranslator(&english);
        AboutDialog::Open(QIcon());
        AboutDialog* dialog = vuvoza::testing::OpenWindow<AboutDialog>();
        QCoreApplication::removeTranslator(&english);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->findChild<QLabel*>(u"homePageCaption"_s)->text(), u"Home page:"_s);

        const QRect inside = dialog->rect();
        const QList<QLabel*> labels = TextLabels();
        QCOMPARE(labels.size(), 6);
        // Where each label's text stands within it, and whether it has room.
        QList<QRect> texts;
        for (QLabel* l : labels) {
            // A line is cut where its ink is: the title's 24-point line is
            // taller than its label in any language, its letters are not.
            const QFontMetrics m(l->font());
            const QSize need =
                l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width()))
                              : QSize(l->sizeHint().width(),
                                      m.ascent() + m.tightBoundingRect(l->text()).bottom() + 1);
            QVERIFY2(
                need.width() <= l->width() && need.height() <= l->height(),
                qPrintable(l->objectName() + u" needs "_s + QString::number(need.width()) + u"x"_s +
                           QString::number(need.height()) + u" in "_s +
                           QString::number(l->width()) + u"x"_s + QString::number(l->height())));
            QVERIFY2(inside.contains(l->geometry()), qPrintable(l->objectName()));
            texts.append(QStyle::alignedRect(Qt::LeftToRight, l->alignment(), need, l->geometry()));
        }
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!texts[i].intersects(texts[j]),
                         qPrintable(labels[i]->objectName() + u" / "_s + labels[j]->objectName()));
        auto* ok = dialog->findChild<QPushButton*>(u"okButton"_s);
        QVERIFY(inside.contains(ok->geometry()));
        QVERIFY(ok->fontMetrics().horizontalAdvance(ok->text()) < ok->width());
        // The top rows fit as they were laid out for the source texts.
        QCOMPARE(dialog->findChild<QLabel*>(u"logo"_s)->geometry(), QRect(8, 80, 36, 36));
        QCOMPARE(dialog->findChild<QLabel*>(u"icon"_s)->geometry(), QRect(8, 24, 36, 36));
        dialog->close();
    }
};

int main(int argc, char* argv[]) {
    return vuvoza::testing::RunWindowTests<TranslationTest>(argc, argv);
}

#include "translation_test.moc"

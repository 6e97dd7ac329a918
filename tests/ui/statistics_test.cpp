// The Statistics window: its chart drawn offscreen against a committed
// picture, and the window's figures and chart after solves at the window.
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <string>

#include "tests/support/open_window.h"
#include "tests/ui/window_support.h"
#include "ui/records_dialog.h"
#include "ui/statistics_chart.h"

using namespace vuvoza;
using namespace vuvoza::testing;
using namespace Qt::StringLiterals;
using namespace std::string_literals;

namespace {

// Thirty solves: turns and times that rise and fall, a shortest way known
// for most, two with a hint.
std::vector<ChartPoint> FixtureSolves() {
    std::vector<ChartPoint> points;
    for (int i = 0; i < 30; ++i) {
        ChartPoint c;
        c.turns = 8 + (i * 7) % 23;
        c.seconds = 20.0 + (i * 13) % 71;
        if (i % 4 != 3) c.shortest = 6 + i % 5;
        c.hinted = i == 11 || i == 25;
        points.push_back(c);
    }
    return points;
}

}  // namespace

class StatisticsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    // The same pixels as the committed picture. VUVOZA_WRITE_PICTURES=1 writes
    // it anew instead, for a chart whose look changed on purpose.
    void chartAsCommitted() {
        const QString path = QStringLiteral(VUVOZA_TEST_DATA "/statistics_chart.png");
        const QImage drawn = DrawStatisticsChart(
            FixtureSolves(), {StatisticsChart::kChartWidth, StatisticsChart::kChartHeight});
        if (qEnvironmentVariableIsSet("VUVOZA_WRITE_PICTURES")) QVERIFY(drawn.save(path));
        const QImage committed(path);
        QVERIFY(!committed.isNull());
        QCOMPARE(drawn, committed.convertToFormat(drawn.format()));
        // No solves: the axes alone.
        const QImage empty = DrawStatisticsChart({}, drawn.size());
        QCOMPARE(empty.pixel(2, 2), 0xFFFFFFFFu);
        QVERIFY(empty != drawn);
    }

    // Two solves of the 7-row classic deal: the window lists the group with
    // its figures, and its chart holds both; a solve while it is open shows
    // at once.
    void windowShowsTheFigures() {
        auto w = Open();
        Parts(w).session().SetClocks(
            {[] { return 0.0; }, [] { return "2027-01-02T10:15:30+01:00"s; }});
        QMessageBox* box = CompleteShuffledDeal(*w, 3);
        QVERIFY(box);
        box->accept();
        QTRY_VERIFY(!Parts(w).platform().completionMessage());
        Parts(w).action(Command::Records)->trigger();
        QPointer<RecordsDialog> d = OpenWindow<RecordsDialog>();
        QVERIFY(d);
        QCOMPARE(d->groups()->count(), 1);
        QCOMPARE(d->groups()->currentText(), u"7 段 · 通常"_s);
        QCOMPARE(d->chart()->points().size(), std::size_t{1});
        const auto figure = [&](int row) { return d->figures()->item(row, 1)->text(); };
        QCOMPARE(figure(0), u"1"_s);     // played
        QCOMPARE(figure(1), u"1"_s);     // solved
        QCOMPARE(figure(2), u"3 手"_s);  // fewest turns
        QCOMPARE(figure(3), u"00:00"_s);

        box = CompleteShuffledDeal(*w, 1);
        QVERIFY(box);
        box->accept();
        QTRY_VERIFY(!Parts(w).platform().completionMessage());
        QCOMPARE(d->chart()->points().size(), std::size_t{2});
        QCOMPARE(figure(1), u"2"_s);
        QCOMPARE(figure(2), u"1 手"_s);
        QCOMPARE(figure(4), u"2.0"_s);  // mean turns
        d->close();
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<StatisticsTest>(argc, argv);
}

#include "statistics_test.moc"

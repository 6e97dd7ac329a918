// The hint on Qt's thread pool: answers on the interface thread, the newest
// request alone answered, and no answer once the worker is gone, also in the
// middle of a build.
#include "ui/hint_worker.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <vector>

using namespace vuvoza;

namespace {

Position TwoTurnsOut(int lastRow) {
    Position p = SolvedPosition(lastRow);
    ApplyPlayerTurn(p, {ShuffleEntry(1), true});
    ApplyPlayerTurn(p, {ShuffleEntry(2), false});
    return p;
}

}  // namespace

class HintWorkerTest : public QObject {
    Q_OBJECT

private slots:
    // The test command's table cache, filled before this runs, or one of
    // this run's own; never the player's.
    void initTestCase() {
        qputenv("XDG_CACHE_HOME", qEnvironmentVariable("VUVOZA_TEST_CACHE_HOME",
                                                       scratch_.path() + QStringLiteral("/cache"))
                                      .toLocal8Bit());
    }

    // The 7-row tables take seconds: the answer does not wait for them.
    void answersOnTheInterfaceThreadWithWhatIsBuilt() {
        HintWorker worker;
        worker.Prepare(7);
        const Position p = TwoTurnsOut(6);
        std::vector<std::optional<GroupTurn>> answers;
        QThread* answeredOn = nullptr;
        worker.Request(p, [&](std::optional<GroupTurn> t) {
            answers.push_back(t);
            answeredOn = QThread::currentThread();
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), std::size_t{1}, 60000);
        QCOMPARE(answeredOn, QThread::currentThread());
        QCOMPARE(answers[0], std::optional<GroupTurn>(GroupTurn{ShuffleEntry(2), true}));
    }

    // Requests made faster than the worker answers: the last is answered,
    // and the answers that come keep the order of their requests.
    void theNewestRequestAloneIsAnswered() {
        HintWorker worker;
        std::vector<int> answered;
        for (int i = 0; i < 20; ++i)
            worker.Request(TwoTurnsOut(3 + i % 4), [&answered, i](std::optional<GroupTurn> t) {
                QVERIFY(t);
                answered.push_back(i);
            });
        QTRY_VERIFY_WITH_TIMEOUT(!answered.empty() && answered.back() == 19, 60000);
        QTest::qWait(50);
        QCOMPARE(answered.back(), 19);
        QVERIFY(std::is_sorted(answered.begin(), answered.end()));
    }

    // Destroyed while the 5- and 7-row tables are being built and a hint is
    // on its way: the runs end (the sanitizers see to what they leave) and
    // no answer comes after.
    void destroyedDuringABuildAnswersNothing() {
        const QByteArray shared = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", (scratch_.path() + QStringLiteral("/empty")).toLocal8Bit());
        bool answered = false;
        {
            HintWorker worker;
            worker.Prepare(7);
            worker.Prepare(5);
            worker.Request(TwoTurnsOut(6), [&](std::optional<GroupTurn>) { answered = true; });
            QThread::msleep(30);
        }
        qputenv("XDG_CACHE_HOME", shared);
        QCoreApplication::processEvents();
        QVERIFY(!answered);
    }

private:
    QTemporaryDir scratch_;
};

QTEST_GUILESS_MAIN(HintWorkerTest)
#include "hint_worker_test.moc"

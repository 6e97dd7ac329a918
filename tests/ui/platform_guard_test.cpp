// The session bus's address as the start reads it to ask the bus: the first
// unix socket of the first entry that names one, its %-escapes undone.
#include <QTest>
#include <optional>
#include <string>

#include "ui/platform_guard.h"

// Feeds D-Bus address strings through UnixSocketOfBusAddress and checks both whether a socket is
// found and its exact bytes. The _data slot fills the table, and QTest runs the slot of the same
// name once per row, fetching the columns by name.
class PlatformGuardTest : public QObject {
    Q_OBJECT

private slots:
    void unixSocketOfBusAddress_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("socket");
        // An absent socket is stored as found = false plus an empty array, so each row still fills
        // all three columns.
        const auto row = [](const char* name, QByteArray address, std::optional<QByteArray> s) {
            QTest::newRow(name) << address << s.has_value() << s.value_or(QByteArray());
        };
        row("a user session's", "unix:path=/run/user/1000/bus", "/run/user/1000/bus");
        row("with its guid", "unix:path=/tmp/dbus-x,guid=0f1e", "/tmp/dbus-x");
        row("guid first", "unix:guid=0f1e,path=/tmp/dbus-y", "/tmp/dbus-y");
        // The abstract socket's name begins with a NUL byte, so the length is given: 1 + 11
        // characters = 12. Without it the array would end at that NUL and be empty.
        row("abstract", "unix:abstract=/tmp/dbus-Q,guid=1", QByteArray("\0/tmp/dbus-Q", 12));
        row("escaped", "unix:path=/tmp/a%20b%2Cc", "/tmp/a b,c");
        row("a bad escape as it is", "unix:path=/tmp/a%zz", "/tmp/a%zz");
        row("the first unix entry", "tcp:host=localhost,port=4;unix:path=/b;unix:path=/c", "/b");
        row("a unix entry of no socket", "unix:runtime=yes;unix:path=/d", "/d");
        row("tcp alone", "tcp:host=localhost,port=4", std::nullopt);
        row("autolaunch", "autolaunch:", std::nullopt);
        row("none", "disabled:", std::nullopt);
        row("empty", "", std::nullopt);
    }
    void unixSocketOfBusAddress() {
        QFETCH(QByteArray, address);
        QFETCH(bool, found);
        QFETCH(QByteArray, socket);
        const std::optional<std::string> got =
            vuvoza::UnixSocketOfBusAddress(std::string_view(address.data(), address.size()));
        QCOMPARE(got.has_value(), found);
        // Built from data and size so that a leading NUL survives the comparison.
        if (got) QCOMPARE(QByteArray(got->data(), static_cast<qsizetype>(got->size())), socket);
    }
};

QTEST_GUILESS_MAIN(PlatformGuardTest)

#include "platform_guard_test.moc"

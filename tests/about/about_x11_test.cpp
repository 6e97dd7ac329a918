// What the offscreen platform cannot show: on X11 the dialog asks the window
// manager to keep it out of the task bar, and under openbox (told apart by the
// name it announces, which the test fakes) announces itself as a tool bar
// first so that it cannot be minimised. Runs against a private Xvfb that this
// program starts on a free display.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>
#include <QTest>

#include <xcb/xcb.h>

#include "tests/support/open_window.h"
#include "about/about_dialog.h"

extern char** environ;

using vuvoza::AboutDialog;
using namespace Qt::StringLiterals;

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QList<xcb_atom_t> AtomsOf(xcb_connection_t* c, xcb_window_t window, const char* property) {
    const auto cookie = xcb_get_property(c, 0, window, Atom(c, property), XCB_ATOM_ATOM, 0, 64);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    QList<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            atoms.append(data[i]);
    }
    return atoms;
}

void SetWindow(xcb_connection_t* c, xcb_window_t on, const char* property, xcb_window_t value) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, Atom(c, property), XCB_ATOM_WINDOW, 32, 1,
                        &value);
}

// A window manager's announcement as EWMH has it: root names a check window,
// which names itself back (unless `namesItself` is false, as when the id has
// been reused since) and carries the manager's name. No manager runs.
class Announcement {
public:
    Announcement(xcb_connection_t* c, const char* name, bool namesItself) : c_(c) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        window_ = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, root_, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, Atom(c, "_NET_WM_NAME"),
                            Atom(c, "UTF8_STRING"), 8, static_cast<std::uint32_t>(strlen(name)),
                            name);
        if (namesItself) SetWindow(c, window_, "_NET_SUPPORTING_WM_CHECK", window_);
        SetWindow(c, root_, "_NET_SUPPORTING_WM_CHECK", window_);
        xcb_flush(c);
    }
    ~Announcement() {
        xcb_delete_property(c_, root_, Atom(c_, "_NET_SUPPORTING_WM_CHECK"));
        xcb_destroy_window(c_, window_);
        xcb_flush(c_);
    }
    Announcement(const Announcement&) = delete;
    Announcement& operator=(const Announcement&) = delete;

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_window_t window_;
};

// Xvfb on a display it picks itself and reports through -displayfd, so that
// parallel tests never fight over a display number.
pid_t StartXvfb(std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                          "800x600x24", "-nolisten",  "tcp",      nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t n = pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
    close(fds[0]);
    if (n <= 0) return -1;
    display =
        ":" + std::string(buffer, static_cast<std::size_t>(n - (buffer[n - 1] == '\n' ? 1 : 0)));
    return pid;
}

}  // namespace

class AboutX11Test : public QObject {
    Q_OBJECT

private slots:
    void keptOutOfTheTaskBar() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11 != nullptr);
        xcb_connection_t* c = x11->connection();

        AboutDialog::Open(QIcon());
        AboutDialog::Open(QIcon());  // shown again: must not add the state twice
        AboutDialog* dialog = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const auto window = static_cast<xcb_window_t>(dialog->winId());
        QCOMPARE(AtomsOf(c, window, "_NET_WM_STATE").count(Atom(c, "_NET_WM_STATE_SKIP_TASKBAR")),
                 1);
        // Still an ordinary dialog with its frame, not a tool window.
        QCOMPARE(AtomsOf(c, window, "_NET_WM_WINDOW_TYPE").value(0),
                 Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"));
        dialog->close();
    }

    void aToolBarFirstUnderOpenboxAlone_data() {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<bool>("namesItself");
        QTest::addColumn<bool>("toolBar");
        QTest::newRow("openbox") << u"Openbox"_s << true << true;
        QTest::newRow("another manager") << u"Metacity"_s << true << false;
        QTest::newRow("openbox gone, its check window's id reused")
            << u"Openbox"_s << false << false;
    }

    void aToolBarFirstUnderOpenboxAlone() {
        QFETCH(QString, manager);
        QFETCH(bool, namesItself);
        QFETCH(bool, toolBar);
        xcb_connection_t* c =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const Announcement announcement(c, manager.toUtf8().constData(), namesItself);

        AboutDialog::Open(QIcon());
        AboutDialog::Open(QIcon());  // shown again: must not add the type twice
        AboutDialog* dialog = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QList<xcb_atom_t> types =
            AtomsOf(c, static_cast<xcb_window_t>(dialog->winId()), "_NET_WM_WINDOW_TYPE");
        const xcb_atom_t toolbar = Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
        const xcb_atom_t dialogType = Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG");
        if (toolBar) {
            QCOMPARE(types.value(0), toolbar);
            QCOMPARE(types.value(1), dialogType);
            QCOMPARE(types.count(toolbar), 1);
        } else {
            QCOMPARE(types.value(0), dialogType);
            QVERIFY(!types.contains(toolbar));
        }
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

int main(int argc, char* argv[]) {
    std::string display;
    const pid_t xvfb = StartXvfb(display);
    if (xvfb <= 0) {
        fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 1;
    {
        QApplication app(argc, argv);
        AboutX11Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return result;
}

#include "about_x11_test.moc"

// What the offscreen platform cannot show: on X11 the dialog asks the window
// manager to keep it out of the task bar, and under openbox (told apart by the
// name it announces, which the test fakes) announces itself as a tool bar
// first so that it cannot be minimised; and it opens centred with its frame
// when the manager finishes the frame only after Qt has measured it. Runs
// against a private Xvfb that this program starts on a free display.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <xcb/xcb.h>

#include "about/about_dialog.h"
#include "tests/support/open_window.h"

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

// A window manager run step by step on a connection of its own, framing a
// window the way openbox does: the client is reparented straight to its place
// in a frame window still 1 x 1 and told where it is, and only then is the
// frame sized, its extents announced and both mapped, with no further
// configure of the client. Qt measures the frame in between and is told of
// the finished one by the extents alone. It announces no support for
// _NET_FRAME_EXTENTS, so Qt measures the frame windows themselves.
class ScriptedManager {
public:
    static constexpr int kLeft = 1, kRight = 1, kTop = 20, kBottom = 1;

    ScriptedManager() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
        ok_ = error == nullptr;
        std::free(error);
    }
    ~ScriptedManager() { xcb_disconnect(c_); }
    ScriptedManager(const ScriptedManager&) = delete;
    ScriptedManager& operator=(const ScriptedManager&) = delete;

    bool ok() const { return ok_; }
    bool framed() const { return frame_ != 0; }

    // Handles what the clients ask for, Qt's events flowing meanwhile, for
    // `ms` milliseconds or until `done`; a map request starts the frame.
    void Serve(int ms, const std::function<bool()>& done = {}) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms && !(done && done())) {
            QCoreApplication::processEvents();
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                switch (event->response_type & 0x7f) {
                    case XCB_MAP_REQUEST:
                        StartFrame(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
                        break;
                    case XCB_CONFIGURE_REQUEST:
                        Configure(*reinterpret_cast<xcb_configure_request_event_t*>(event));
                        break;
                    default: break;
                }
                std::free(event);
            }
            QTest::qWait(5);
        }
    }

    // The frame sized around the client, its extents announced, both mapped.
    void FinishFrame() {
        const std::uint32_t size[] = {
            static_cast<std::uint32_t>(clientSize_.width() + kLeft + kRight),
            static_cast<std::uint32_t>(clientSize_.height() + kTop + kBottom)};
        xcb_configure_window(c_, frame_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        const std::uint32_t extents[] = {kLeft, kRight, kTop, kBottom};  // as EWMH orders them
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, client_, Atom(c_, "_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents);
        xcb_map_window(c_, client_);
        xcb_map_window(c_, frame_);
        xcb_flush(c_);
    }

    // The frame on the screen.
    QRect Frame() { return Geometry(frame_); }

private:
    QRect Geometry(xcb_window_t window) {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr), &std::free);
        return g ? QRect(g->x, g->y, g->width, g->height) : QRect();
    }

    void StartFrame(xcb_window_t client) {
        client_ = client;
        const QRect at = Geometry(client);
        clientSize_ = at.size();
        frame_ = xcb_generate_id(c_);
        // A client's requests from inside its frame come to the manager too.
        const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_create_window(
            c_, XCB_COPY_FROM_PARENT, frame_, root_, static_cast<std::int16_t>(at.x() - kLeft),
            static_cast<std::int16_t>(at.y() - kTop), 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &redirect);
        xcb_reparent_window(c_, client, frame_, kLeft, kTop);
        Tell(at.topLeft());
    }

    // A client's request: as asked while it is not framed; once it is, the
    // frame moves so that the client lands where it asked (Qt's static
    // gravity), and the client is told.
    void Configure(const xcb_configure_request_event_t& request) {
        const std::uint16_t place = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        if (request.window == client_ && frame_ != 0) {
            if ((request.value_mask & place) != place) return;
            const std::uint32_t at[] = {static_cast<std::uint32_t>(request.x - kLeft),
                                        static_cast<std::uint32_t>(request.y - kTop)};
            xcb_configure_window(c_, frame_, place, at);
            Tell({request.x, request.y});
            return;
        }
        std::uint32_t values[4];
        std::uint16_t mask = 0;
        int n = 0;
        const auto add = [&](std::uint16_t bit, std::int32_t value) {
            if (!(request.value_mask & bit)) return;
            mask |= bit;
            values[n++] = static_cast<std::uint32_t>(value);
        };
        add(XCB_CONFIG_WINDOW_X, request.x);
        add(XCB_CONFIG_WINDOW_Y, request.y);
        add(XCB_CONFIG_WINDOW_WIDTH, request.width);
        add(XCB_CONFIG_WINDOW_HEIGHT, request.height);
        xcb_configure_window(c_, request.window, mask, values);
        xcb_flush(c_);
    }

    // The synthetic configure notification ICCCM asks for, in root terms.
    void Tell(QPoint at) {
        xcb_configure_notify_event_t notify{};
        notify.response_type = XCB_CONFIGURE_NOTIFY;
        notify.event = client_;
        notify.window = client_;
        notify.x = static_cast<std::int16_t>(at.x());
        notify.y = static_cast<std::int16_t>(at.y());
        notify.width = static_cast<std::uint16_t>(clientSize_.width());
        notify.height = static_cast<std::uint16_t>(clientSize_.height());
        xcb_send_event(c_, 0, client_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(c_);
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_window_t client_ = 0;
    xcb_window_t frame_ = 0;
    QSize clientSize_;
    bool ok_ = false;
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

    void centredWithAFrameFinishedAfterQtMeasuredIt() {
        ScriptedManager manager;
        QVERIFY(manager.ok());
        AboutDialog::Open(QIcon());
        AboutDialog* dialog = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
        QVERIFY(dialog != nullptr);
        manager.Serve(5000, [&] { return manager.framed(); });
        QVERIFY(manager.framed());
        // Time for Qt to read the reparenting and the notification, and so to
        // measure the frame before it is finished.
        manager.Serve(300);
        manager.FinishFrame();
        const auto centred = [&] {
            const QRect f = manager.Frame();
            return std::abs(2 * f.x() + f.width() - 800) <= 1 &&
                   std::abs(2 * f.y() + f.height() - 600) <= 1;
        };
        manager.Serve(5000, centred);
        const QRect frame = manager.Frame();
        QCOMPARE(frame.size(),
                 dialog->size() + QSize(ScriptedManager::kLeft + ScriptedManager::kRight,
                                        ScriptedManager::kTop + ScriptedManager::kBottom));
        QVERIFY2(centred(), qPrintable(u"frame at %1, %2"_s.arg(frame.x()).arg(frame.y())));
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager.Serve(50);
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

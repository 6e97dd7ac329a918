// The game on real desktops: a Wayland compositor and an X11 window manager.
#include <gtest/gtest.h>
#include <signal.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    // This program only decodes the sheet and composes pictures; the game it
    // starts gets its platform through its own environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A helper that died must fail a check, not end the test run.
    signal(SIGPIPE, SIG_IGN);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

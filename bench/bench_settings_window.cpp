// A size change at the window (the handler, a new board drawn) with the
// settings lock held by another program: what was a 32 s freeze, and must
// cost no more than with the lock free.
//
//   cmake --preset release && cmake --build --preset release --target bench_settings_window
//   build/release/bench/bench_settings_window --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "assets/assets.h"
#include "tests/support/window_parts.h"
#include "ui/main_window.h"

namespace vuvoza {
namespace {

void Put(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

void BM_SizeChange(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const std::string conf = dir.path().toStdString() + "/Vuvoza";
    ::mkdir(conf.c_str(), 0700);
    Put(conf + "/Vuvoza.conf", "[Property]\nLayers=5\n");
    const bool lockHeld = state.range(0) != 0;
    const int held =
        lockHeld ? ::open((conf + "/Vuvoza.conf.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)
                 : -1;
    if (lockHeld && (held < 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0)) std::abort();
    QString error;
    std::optional<Surface> sheet = LoadSpriteSheet(QStringLiteral(":/chara.gif"), &error);
    if (!sheet) std::abort();
    auto w = std::make_unique<MainWindow>(std::move(*sheet));
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % 4;
        Parts(w).action(SizeCommand(kMinLastRow + index))->trigger();
    }
    if (held >= 0) ::close(held);
    w.reset();
    state.SetLabel(lockHeld ? "lock held" : "lock free");
}
BENCHMARK(BM_SizeChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vuvoza

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

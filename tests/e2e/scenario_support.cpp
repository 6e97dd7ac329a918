#include "tests/e2e/scenario_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QString>
#include <cstdio>

#include "assets/assets.h"

namespace vuvoza::e2e {

std::optional<Surface> GameSheet(std::string* error) {
    QString e;
    std::optional<Surface> s = LoadSpriteSheet(QStringLiteral(":/chara.gif"), &e);
    if (!s) *error = e.toStdString();
    return s;
}

ScratchHome::ScratchHome() {
    char tmpl[] = "/tmp/vuvoza-e2e-XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
}

ScratchHome::~ScratchHome() {
    if (path_.empty()) return;
    if (::testing::Test::HasFailure())
        std::fprintf(stderr, "kept %s\n", path_.c_str());
    else
        std::filesystem::remove_all(path_);
}

Stopwatch::~Stopwatch() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start_);
    std::printf("%s took %.1f s\n", what_.c_str(), static_cast<double>(ms.count()) / 1000.0);
}

}  // namespace vuvoza::e2e

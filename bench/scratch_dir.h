// A scratch directory for one benchmark, taken away with everything in it
// when the benchmark ends. Plain POSIX.
#pragma once

#include <ftw.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace vuvoza::bench {

struct ScratchDir {
    std::string dir;
    ScratchDir() {
        std::string templ = "/tmp/vuvoza-bench-XXXXXX";
        if (!::mkdtemp(templ.data())) std::abort();
        dir = templ;
    }
    ~ScratchDir() {
        ::nftw(
            dir.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); },
            8, FTW_DEPTH | FTW_PHYS);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

}  // namespace vuvoza::bench

#pragma once

// A fresh small filesystem of its own for a test: full disks and read-only folders that hold
// for root too.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace testfiles {

// Runs `body` in a child process with a mount table of its own, where `folder` is a fresh
// tmpfs of `size`: read-only folders and full disks hold for root too, and nothing is left
// mounted when the child ends. Returns the child's verdict; 77 when mounts are not allowed.
inline int inOwnTmpfs(const std::filesystem::path& folder, const std::string& size,
                      const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string options = "size=" + size + ",mode=0755";
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            _exit(77);
        body();
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#define EXPECT_IN_OWN_TMPFS(folder, size, body)                                      \
    do {                                                                             \
        const int verdict = testfiles::inOwnTmpfs(folder, size, body);               \
        if (verdict == 77)                                                           \
            GTEST_SKIP() << "mounting a tmpfs is not allowed here, so this case "    \
                            "cannot be made";                                        \
        EXPECT_EQ(verdict, 0) << "the case failed in its child process (see above)"; \
    } while (0)

}  // namespace testfiles

// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A file named without replacing another where the file system refuses renameat2's
// RENAME_NOREPLACE (some network and FUSE file systems, older kernels): the name is still never
// taken from another file, and no hidden name is left. A seccomp filter refuses it in a child.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "machine/os/whole_file.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes every renameat2 of this process fail with `error`. The process makes no call of another
// architecture's, so the call's number alone tells it.
bool refuseRenameat2(int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// In a child: renameat2 refused, a clip named where a file is, then where none is. Says on `out`
// how each went.
[[noreturn]] void nameWhereRefused(const fs::path& dir, int error, int out) {
    std::string said;
    if (!refuseRenameat2(error)) {
        said = std::string("no filter: ") + std::strerror(errno);
    } else {
        // The C library may say EINVAL for a kernel without the call.
        bool refused = renameat2(AT_FDCWD, "a", AT_FDCWD, "b", RENAME_NOREPLACE) != 0 &&
                       (errno == error || errno == EINVAL);
        machine::os::WholeFile clip;
        bool made = clip.create(dir.string(), ".clip.gif.", ".part", 0644) &&
                    clip.write(reinterpret_cast<const uint8_t*>("new"), 3);
        errno = 0;
        bool overTaken = clip.nameWithoutReplacing((dir / "taken.gif").string());
        int takenError = errno;
        bool whereFree = clip.nameWithoutReplacing((dir / "free.gif").string());
        said = std::string(refused ? "refused" : "not refused") + (made ? ", made" : ", not made") +
               (overTaken ? ", over the taken name" : "") +
               (takenError == EEXIST ? ", that name taken" : "") +
               (whereFree ? ", named where none was" : "");
    }
    if (write(out, said.data(), said.size()) != static_cast<ssize_t>(said.size()))
        _exit(1);
    _exit(0);
}

TEST(RefusedRename, NamingWithoutReplacingFallsBackToASecondName) {
    for (int error : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(std::strerror(error));
        ScratchDirectory scratch;
        const fs::path dir = scratch.make("zarvok-refused-rename");
        std::ofstream(dir / "taken.gif") << "old";
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            nameWhereRefused(dir, error, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<size_t>(n));
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
        if (said.rfind("no filter", 0) == 0)
            GTEST_SKIP() << "a seccomp filter cannot be set here: " << said;

        EXPECT_EQ(said, "refused, made, that name taken, named where none was");
        EXPECT_EQ(contents(dir / "taken.gif"), "old");
        EXPECT_EQ(contents(dir / "free.gif"), "new");
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"free.gif", "taken.gif"}));
    }
}

} // namespace

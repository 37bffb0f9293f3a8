#pragma once

// Set-ups for a child process, run between fork and exec (see TToolRun.h):
// plain system calls only. A set-up that this machine cannot make ends the
// child with CannotSetUp, which the test takes as a reason to skip.
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

constexpr int CannotSetUp = 77;

// Root becomes nobody, so that permissions bite; others already feel them.
inline void DropRoot()
{
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(CannotSetUp);
}

// A small file system of this child's own at dir.
inline void MountTmpfs(const char* dir, const char* options)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("lingrid-test", dir, "tmpfs", 0, options) != 0)
        ::_exit(CannotSetUp);
}

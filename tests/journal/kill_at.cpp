// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into a child, whose own definitions of these calls come before the C library's: the
// child is killed with SIGKILL when it reaches the call named by ORVIK_KILL_AT, before the call
// is made, as a crash or a power cut would stop it. Without ORVIK_KILL_AT every call goes on.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void killIfAt(const char* call) {
    const char* at = std::getenv("ORVIK_KILL_AT");
    if (at != nullptr && std::strcmp(at, call) == 0)
        ::kill(::getpid(), SIGKILL);
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    killIfAt("fsync");
    return next<int (*)(int)>("fsync")(fd);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    killIfAt("linkat");
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from,
                                                                            toFolder, to, flags);
}

extern "C" int rename(const char* from, const char* to) {
    killIfAt("rename");
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

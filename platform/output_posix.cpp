// SPDX-License-Identifier: GPL-3.0-or-later
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "platform/output.h"
#include "platform/system_reason.h"

namespace orvik::platform {
namespace {

// Writes every byte to `fd`; 0, or the errno that stopped it. A descriptor its parent made
// non-blocking (a pipe some programs give their children so) is waited on while it is full,
// since a full pipe is a slow reader, not a failure.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)  // which Linux spells EWOULDBLOCK too
            return errno;
        // Whatever poll says of the descriptor, the next write tells how it stands: a reader
        // that went away while it waited comes back as EPIPE.
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
            return errno;
    }
    return 0;
}

}  // namespace

StandardOutput::StandardOutput() {
    // A closed pipe then comes back as EPIPE from write, instead of ending the process; and a
    // file-size limit (ulimit -f) as EFBIG, a write error like any other, instead of ending it
    // without a word.
    ::signal(SIGPIPE, SIG_IGN);
    reportFileSizeLimits();
}

void StandardOutput::writeOut(std::string_view bytes) {
    const int error = writeAll(STDOUT_FILENO, bytes);
    if (error == EPIPE) {
        state_ = State::ReaderGone;
    } else if (error != 0) {
        state_ = State::Failed;
        error_ = systemReason(error);
    }
}

void writeErrorLine(std::string_view line) {
    std::string text(line);
    text += '\n';
    writeAll(STDERR_FILENO, text);
}

}  // namespace orvik::platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/output.h"
#include "platform/system_reason.h"

namespace orvik::platform {

StandardOutput::StandardOutput() {
    // A closed pipe then comes back as EPIPE from write, instead of ending the process.
    ::signal(SIGPIPE, SIG_IGN);
}

void StandardOutput::writeOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE) {
                state_ = State::ReaderGone;
            } else {
                state_ = State::Failed;
                error_ = systemReason(errno);
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void writeErrorLine(std::string_view line) {
    std::string text(line);
    text += '\n';
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace orvik::platform

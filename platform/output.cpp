#include "platform/output.h"

#include <cstring>

#ifdef _WIN32
#include "platform/win32.h"
#else
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>
#endif

namespace orvik::platform {

#ifdef _WIN32

StandardOutput::StandardOutput() = default;

void StandardOutput::writeOut(std::string_view bytes) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(bytes.size());
        if (!WriteFile(out, bytes.data(), size, &written, nullptr)) {
            const DWORD code = GetLastError();
            if (code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA) {
                state_ = State::ReaderGone;
            } else {
                state_ = State::Failed;
                error_ = "system error " + std::to_string(code);
            }
            return;
        }
        bytes.remove_prefix(written);
    }
}

void StandardOutput::wipe() {
    SecureZeroMemory(buffer_.data(), used_);
    used_ = 0;
}

#else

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
                error_ = std::strerror(errno);
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void StandardOutput::wipe() {
    ::explicit_bzero(buffer_.data(), used_);
    used_ = 0;
}

#endif

StandardOutput::~StandardOutput() {
    wipe();
}

void StandardOutput::write(std::string_view bytes) {
    if (state_ != State::Open)
        return;
    if (used_ + bytes.size() > buffer_.size()) {
        if (!flush())
            return;
        if (bytes.size() > buffer_.size()) {
            writeOut(bytes);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

bool StandardOutput::flush() {
    if (state_ == State::Open && used_ > 0)
        writeOut({buffer_.data(), used_});
    wipe();
    return state_ == State::Open;
}

}  // namespace orvik::platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>

#include "platform/output.h"
#include "platform/system_reason.h"
#include "platform/win32.h"
#include "platform/wipe.h"

namespace orvik::platform {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// A console takes UTF-16: UTF-8 bytes would be read in the console's code page.
bool writeConsole(HANDLE console, std::string_view utf8) {
    std::wstring wide = win32::toWide(utf8);
    std::wstring_view rest = wide;
    bool ok = true;
    while (ok && !rest.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 16384));
        ok = WriteConsoleW(console, rest.data(), size, &written, nullptr) != 0 && written > 0;
        rest.remove_prefix(written);
    }
    platform::wipe(wide.data(), wide.size() * sizeof(wchar_t));
    return ok;
}

// Redirected text is read as console programs' output is: in the console's output code page,
// the one type and more show it in, or without a console in the OEM code page, a console's own
// to begin with.
UINT redirectedCodePage() {
    const UINT console = GetConsoleOutputCP();
    return console != 0 ? console : GetOEMCP();
}

// Files and pipes get text as a text-mode stream writes it: every LF as CR LF.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A pipe its parent set to the non-blocking mode (PIPE_NOWAIT) takes what fits, nothing while it
// is full, and calls that a success: the loop goes on until the reader makes room, so nothing is
// lost, at the cost of a busy wait in a mode Windows keeps only for LAN Manager's programs.
bool writeFile(HANDLE file, std::string_view bytes, DWORD& error) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            error = GetLastError();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

StandardOutput::StandardOutput() = default;

void StandardOutput::writeOut(std::string_view bytes) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (isConsole(out)) {
        if (!writeConsole(out, bytes)) {
            state_ = State::Failed;
            error_ = systemReason(GetLastError());
        }
        return;
    }
    std::string lines = withCrLf(bytes);
    std::string text = win32::toCodePage(lines, redirectedCodePage());
    platform::wipe(lines);
    DWORD error = 0;
    if (!writeFile(out, text, error)) {
        if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) {
            state_ = State::ReaderGone;
        } else {
            state_ = State::Failed;
            error_ = systemReason(error);
        }
    }
    platform::wipe(text);
}

void writeErrorLine(std::string_view line) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    std::string text(line);
    text += '\n';
    if (isConsole(err)) {
        writeConsole(err, text);
        return;
    }
    DWORD ignored = 0;
    writeFile(err, win32::toCodePage(withCrLf(text), redirectedCodePage()), ignored);
}

}  // namespace orvik::platform

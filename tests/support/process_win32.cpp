// SPDX-License-Identifier: GPL-3.0-or-later
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <cwchar>
#include <functional>
#include <iostream>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/path.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {
namespace {

std::wstring wide(const std::string& utf8) {
    return fsPath(utf8).wstring();
}

// One argument as CommandLineToArgvW reads it back: quoted, with the backslashes before a
// quote doubled.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    out += L'"';
    return out;
}

std::wstring commandLine(const std::string& program, const std::vector<std::string>& args) {
    std::wstring line = quoted(wide(program));
    for (const std::string& arg : args)
        line += L" " + quoted(wide(arg));
    return line;
}

SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

HANDLE openForChild(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The name of a "NAME=value" entry; Windows' own entries such as "=C:=C:\\" have a name that
// begins with "=".
std::wstring_view nameOf(std::wstring_view variable) {
    return variable.substr(0, variable.find(L'=', 1));
}

// The test's own environment with the given variables added, as CreateProcessW takes it. A
// variable given replaces the test's own: the first of two entries of one name is the one a
// program reads.
std::wstring environmentBlock(const std::vector<std::string>& extra) {
    std::vector<std::wstring> added;
    for (const std::string& variable : extra)
        added.push_back(wide(variable));
    const auto replaced = [&added](std::wstring_view variable) {
        for (const std::wstring& other : added) {
            const std::wstring_view a = nameOf(variable), b = nameOf(other);
            if (CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                     static_cast<int>(b.size()), TRUE) == CSTR_EQUAL)
                return true;
        }
        return false;
    };
    std::wstring block;
    wchar_t* inherited = GetEnvironmentStringsW();
    for (const wchar_t* at = inherited; *at != L'\0'; at += std::wcslen(at) + 1) {
        if (!replaced(at))
            block.append(at).push_back(L'\0');
    }
    FreeEnvironmentStringsW(inherited);
    for (const std::wstring& variable : added)
        block.append(variable).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// A console of its own is the console_code_page program's, started without a window, which
// sets its code page and starts the program there; test programs lie one folder below it.
std::wstring consoleCommand(const Console& console, const std::wstring& line) {
    const std::string helper =
        platform::joinPath(platform::programDirectory(), "..\\" ORVIK_CONSOLE_CODE_PAGE_PROGRAM);
    return quoted(wide(helper)) + L" " + std::to_wstring(console.codePage) + L" " + line;
}

// Under Wine a start now and then fails before any of the program has run: Wine finds the
// place of its shared user data taken, and either the start itself fails with an internal error
// or the program says so on its error channel (which scripts/wine-run lets through to the
// programs a test starts), writes nothing else and ends with status 1. The emulator knows such
// a start by the same line. Where it is the start of the console host that Wine makes for
// console_code_page (whose line goes to the test's own error channel), the helper has no
// console to set the code page of, error 6, and ends with status 125 before it starts the
// program.
constexpr DWORD kWineCouldNotStart = ERROR_INTERNAL_ERROR;

// Starts the program on the given standard handles and waits for it; -1 when it could not be
// started or ended by an exception rather than an exit. `read`, when given, reads `pipeReader`
// while the program runs; the handle is closed after it. A start that Wine could not make fails
// the test unless `wineFailed` is given, which is then set.
int runOn(const std::string& program, const std::vector<std::string>& args, HANDLE out, HANDLE err,
          HANDLE pipeReader = nullptr, const std::function<void(HANDLE)>& read = {},
          const std::vector<std::string>& environment = {}, const Console& console = {},
          bool* wineFailed = nullptr) {
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                            OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool ownConsole = console.codePage != 0;
    std::wstring line = commandLine(program, args);
    if (ownConsole)
        line = consoleCommand(console, line);
    std::wstring variables = environmentBlock(environment);
    const DWORD flags = (ownConsole ? CREATE_NO_WINDOW : DETACHED_PROCESS) |
                        (environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT);
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags,
                                        environment.empty() ? nullptr : variables.data(), nullptr,
                                        &startup, &process);
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        const DWORD error = GetLastError();
        if (wineFailed != nullptr && error == kWineCouldNotStart)
            *wineFailed = true;
        else
            ADD_FAILURE() << "cannot start " << program << (ownConsole ? " in a console" : "")
                          << ": error " << error;
        if (pipeReader != nullptr)
            CloseHandle(pipeReader);
        return -1;
    }
    if (pipeReader != nullptr) {
        read(pipeReader);
        CloseHandle(pipeReader);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Exception codes (access violation, stack overflow, …) are NTSTATUS errors.
    return (code & 0xC0000000u) == 0xC0000000u ? -1 : static_cast<int>(code);
}

bool wineNeverStarted(const Finished& finished, const std::string& written) {
    if (!written.empty())
        return false;
    if (finished.status == 125)
        return finished.err.find("console_code_page: no code page ") != std::string::npos &&
               finished.err.find(" for the console: error 6") != std::string::npos;
    return finished.status == 1 &&
           finished.err.find("err:virtual:virtual_alloc_first_teb ") != std::string::npos;
}

constexpr DWORD kPipeSize = 65536;

// Runs the program with its standard output on a new pipe, which its end gets in the
// non-blocking mode when asked, and its error channel into a file; `read` reads the pipe.
void runOnPipe(Finished& finished, const std::string& program, const std::vector<std::string>& args,
               bool nonBlocking, const std::function<void(HANDLE)>& read) {
    TempDir scratch;
    const std::string err = scratch.file("err");
    HANDLE reader = nullptr, writer = nullptr;
    if (!CreatePipe(&reader, &writer, &inheritable, kPipeSize)) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (nonBlocking && !SetNamedPipeHandleState(writer, &mode, nullptr, nullptr))
        ADD_FAILURE() << "the pipe stays blocking: error " << GetLastError();
    finished.status =
        runOn(program, args, writer, openForChild(err, GENERIC_WRITE, CREATE_ALWAYS), reader, read);
    finished.err = readBytes(err).value_or("");
}

}  // namespace

Finished runProgram(const std::string& program, const std::vector<std::string>& args,
                    const Output& output, const std::vector<std::string>& environment,
                    const Console& console) {
    TempDir scratch;
    const std::string out = scratch.file("out");
    const std::string err = scratch.file("err");
    Finished finished;
    // A start that Wine never made is made once more, and the test's output says so.
    for (int start = 1; start <= 2; ++start) {
        HANDLE outHandle = INVALID_HANDLE_VALUE;
        switch (output.kind) {
            case Output::Kind::Collected:
                outHandle = openForChild(out, GENERIC_WRITE, CREATE_ALWAYS);
                break;
            case Output::Kind::File:
                outHandle = openForChild(output.path, GENERIC_WRITE, CREATE_ALWAYS);
                break;
            case Output::Kind::Refusing:
                writeBytes(out, "");
                outHandle = openForChild(out, GENERIC_READ, OPEN_EXISTING);
                break;
        }
        finished = Finished{};
        bool wineFailed = false;
        finished.status =
            runOn(program, args, outHandle, openForChild(err, GENERIC_WRITE, CREATE_ALWAYS),
                  nullptr, {}, environment, console, start == 1 ? &wineFailed : nullptr);
        if (wineFailed) {
            std::cout << "runProgram: Wine could not start " << program << " (error "
                      << kWineCouldNotStart << "), starting it once more" << std::endl;
            continue;
        }
        collectOutput(finished, output, out, err);
        const std::string written =
            output.kind == Output::Kind::File ? readBytes(output.path).value_or("") : finished.out;
        if (start == 2 || !wineNeverStarted(finished, written))
            break;
        std::cout << "runProgram: Wine did not start " << program
                  << ", starting it once more; it said: " << finished.err << std::flush;
    }
    return finished;
}

Finished runAndCloseOutputEarly(const std::string& program, const std::vector<std::string>& args) {
    Finished finished;
    runOnPipe(finished, program, args, false, [&finished](HANDLE reader) {
        char block[4096];
        DWORD got = 0;
        if (ReadFile(reader, block, sizeof block, &got, nullptr))
            finished.out.assign(block, got);
    });
    return finished;
}

Finished runIntoSlowNonBlockingPipe(const std::string& program,
                                    const std::vector<std::string>& args) {
    using namespace std::chrono_literals;
    Finished finished;
    runOnPipe(finished, program, args, true, [&finished](HANDLE reader) {
        // Until the pipe is half full, or for half a second: Wine keeps nothing in a pipe that no
        // read waits on, and a write in the non-blocking mode then writes nothing.
        const auto deadline = std::chrono::steady_clock::now() + 500ms;
        for (DWORD held = 0; PeekNamedPipe(reader, nullptr, 0, nullptr, &held, nullptr) &&
                             held < kPipeSize / 2 && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(100ms);
        char block[4096];
        DWORD got = 0;
        while (ReadFile(reader, block, sizeof block, &got, nullptr) && got > 0) {
            finished.out.append(block, got);
            std::this_thread::sleep_for(1ms);
        }
    });
    return finished;
}

}  // namespace orvik::testing

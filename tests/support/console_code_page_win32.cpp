// SPDX-License-Identifier: GPL-3.0-or-later
// console_code_page CODE_PAGE COMMAND LINE...: sets the output code page of its console, as chcp
// does, and runs the rest of its command line in that console on its own standard handles,
// ending with the command's status. The tests start it in a console of its own, so that the
// program they run meets a console of the code page they chose.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// In UTF-8, as the tests read standard error.
void complain(const std::wstring& what) {
    const std::wstring line = L"console_code_page: " + what + L"\r\n";
    const int size = static_cast<int>(line.size());
    std::string utf8(static_cast<std::size_t>(size) * 3, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, line.data(), size, utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
}

}  // namespace

int main() {
    // The harness quotes this program's name and gives the code page as digits: the command
    // follows the blank after them, as it was written.
    const wchar_t* at = GetCommandLineW();
    if (*at == L'"') {
        at = std::wcschr(at + 1, L'"');
        at = at == nullptr ? L"" : at + 1;
    } else {
        while (*at != L'\0' && *at != L' ')
            ++at;
    }
    while (*at == L' ')
        ++at;
    unsigned codePage = 0;
    for (; std::iswdigit(*at); ++at)
        codePage = codePage * 10 + static_cast<unsigned>(*at - L'0');
    if (*at != L' ' || codePage == 0) {
        complain(L"usage: console_code_page CODE_PAGE COMMAND LINE...");
        return 125;
    }
    std::wstring command(at + 1);
    if (!SetConsoleOutputCP(codePage)) {
        complain(L"no code page " + std::to_wstring(codePage) + L" for the console: error " +
                 std::to_wstring(GetLastError()));
        return 125;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        complain(L"cannot start " + command + L": error " + std::to_wstring(GetLastError()));
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// What the installer's tests need of Windows itself:
//   installer_probe run COMMAND_LINE       starts COMMAND_LINE as it is, unsplit and unquoted
//                                          again, and ends with its exit code
//   installer_probe hold FILE SECONDS      keeps FILE open, letting others read it but not write
//                                          or delete it, as a running program holds its own
//   installer_probe pages OUT LANGUAGE COMMAND_LINE STEP...
//                                          starts COMMAND_LINE, a wizard of the installer's that
//                                          speaks LANGUAGE (ru or en), and takes the STEPs, then
//                                          ends with its exit code:
//     page NAME       waits for the next page and writes OUT/NAME.txt: every text shown, the
//                     window's title and the items of its list among them, and FAULT lines for a
//                     text that does not fit its control or runs into another, a variable not
//                     filled in, a folder ending in "\", a quote of another language (Russian
//                     quotes « », English “ ”, neither ") and in English a Cyrillic letter
//     stopped NAME    the same for the page whose work was stopped, which can only be cancelled
//     box NAME ID     waits for a message box, writes its title and text to OUT/NAME.txt, with
//                     FAULT lines as for a page, and presses its button ID (4 retry, 2 cancel,
//                     1 OK)
//     click ID        presses the wizard's button ID (1 next, 2 cancel, 3 back)
//     uncheck         clears every check box of the page
// After a page or a box is written, the probe says "page NAME" or "box NAME" and waits until
// OUT/NAME.done exists: the test takes its screenshot, or does what the box asks, meanwhile.
// The pages and boxes are those of any program, as the uninstaller goes on in a copy of itself.
// A probe that waits in vain ends with 124 after a minute.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// Asked of the control itself: GetWindowText reads another process's controls as empty.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

[[noreturn]] void timedOut(const char* what) {
    std::fprintf(stderr, "installer_probe: no %s within a minute\n", what);
    std::exit(124);
}

HANDLE start(wchar_t* commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "installer_probe: could not start it: error %lu\n", GetLastError());
        std::exit(125);
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

int endOf(HANDLE process, DWORD milliseconds = 60000) {
    if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0)
        timedOut("end of the program");
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<int>(code);
}

// The visible top-level dialogs: the wizard, which has a Next button, and its boxes. Those of
// any process, as the uninstaller goes on in a copy of itself that the one started starts.
struct Windows {
    HWND wizard = nullptr;
    HWND box = nullptr;
};

BOOL CALLBACK collect(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Windows*>(data);
    if (!IsWindowVisible(window) || classOf(window) != L"#32770")
        return TRUE;
    // A message box's text is the static of id 0xFFFF.
    if (GetDlgItem(window, 0xFFFF))
        found->box = window;
    else if (GetDlgItem(window, 1))
        found->wizard = window;
    return TRUE;
}

Windows look() {
    Windows found;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct Page {
    std::vector<std::string> lines;
    std::vector<HWND> controls;
};

void fault(Page& page, const std::string& what) {
    page.lines.push_back("FAULT " + what);
}

enum class Language { kRussian, kEnglish };
Language language = Language::kRussian;

// What any text shown must not hold, whatever room it has.
void checkWords(Page& page, const std::string& label, const std::wstring& text) {
    const std::wstring quotes =
        language == Language::kRussian ? L"\"\x201C\x201D\x201E" : L"\"\xAB\xBB";
    if (text.find_first_of(quotes) != std::wstring::npos)
        fault(page, label + " quotes as another language does: " + utf8(text));
    if (text.find(L'%') != std::wstring::npos || text.find(L"$(") != std::wstring::npos)
        fault(page, label + " shows a name not filled in: " + utf8(text));
    if (language == Language::kEnglish) {
        for (const wchar_t letter : text) {
            if (letter >= 0x0400 && letter <= 0x052F) {
                fault(page, label + " is Russian on an English page: " + utf8(text));
                break;
            }
        }
    }
}

// The items of a list of another process, which can only be asked for with a buffer of its own.
std::vector<std::wstring> treeItems(HWND tree) {
    std::vector<std::wstring> items;
    DWORD id = 0;
    GetWindowThreadProcessId(tree, &id);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (!process)
        return items;
    constexpr int kRoom = 512;
    const SIZE_T size = sizeof(TVITEMW) + kRoom * sizeof(wchar_t);
    auto* remote =
        static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    if (remote) {
        std::vector<HTREEITEM> toRead;
        auto next = [&](HTREEITEM from, WPARAM how) {
            return reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
        };
        for (HTREEITEM item = next(nullptr, TVGN_ROOT); item; item = next(item, TVGN_NEXT))
            toRead.push_back(item);
        while (!toRead.empty()) {
            const HTREEITEM item = toRead.back();
            toRead.pop_back();
            for (HTREEITEM child = next(item, TVGN_CHILD); child; child = next(child, TVGN_NEXT))
                toRead.push_back(child);
            TVITEMW asked{};
            asked.mask = TVIF_TEXT;
            asked.hItem = item;
            asked.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
            asked.cchTextMax = kRoom;
            wchar_t text[kRoom] = {};
            if (WriteProcessMemory(process, remote, &asked, sizeof asked, nullptr) &&
                SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) &&
                ReadProcessMemory(process, remote + sizeof(TVITEMW), text, sizeof text, nullptr)) {
                text[kRoom - 1] = L'\0';
                items.emplace_back(text);
            }
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return items;
}

bool intersect(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

// The fonts NSIS and its Modern UI give their controls, which another process cannot borrow:
// the dialogs' MS Shell Dlg at 8 points, bold for the header's title, bold at 12 points for the
// title of the first and last page.
enum class Font { kText, kHeader, kTitle };

HFONT fontOf(Font font) {
    static HFONT made[3] = {};
    HFONT& it = made[static_cast<int>(font)];
    if (!it) {
        HDC screen = GetDC(nullptr);
        const int points = font == Font::kTitle ? 12 : 8;
        const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        it = CreateFontW(height, 0, 0, 0, font == Font::kText ? FW_NORMAL : FW_BOLD, FALSE, FALSE,
                         FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
    }
    return it;
}

// How much room TEXT takes in FONT, wrapped to WIDTH when WRAP, as WINDOW draws it.
SIZE measure(HWND window, Font font, const std::wstring& text, int width, bool wrap) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, fontOf(font));
    RECT room{0, 0, width, 0};
    UINT format = DT_CALCRECT | DT_EXPANDTABS;
    if (wrap)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE;
    if (GetWindowLongW(window, GWL_STYLE) & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    DrawTextW(dc, text.c_str(), -1, &room, format);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{room.right - room.left, room.bottom - room.top};
}

BOOL CALLBACK gather(HWND window, LPARAM data) {
    if (IsWindowVisible(window))
        reinterpret_cast<Page*>(data)->controls.push_back(window);
    return TRUE;
}

bool isPicture(HWND control) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK;
    return classOf(control) == L"Static" && type >= SS_ICON && type != SS_LEFTNOWORDWRAP &&
           type != SS_SIMPLE;
}

Page read(HWND wizard) {
    Page page;
    const std::wstring caption = textOf(wizard);
    page.lines.push_back("title: " + utf8(caption));
    checkWords(page, "the title", caption);
    EnumChildWindows(wizard, gather, reinterpret_cast<LPARAM>(&page));
    // The first and last page fill the window beside a picture; their title is the top text.
    HWND title = nullptr;
    bool full = false;
    for (HWND control : page.controls)
        full = full || (GetParent(control) != wizard && isPicture(control));
    RECT top{0, LONG_MAX, 0, LONG_MAX};
    for (HWND control : page.controls) {
        RECT at;
        GetWindowRect(control, &at);
        if (full && GetParent(control) != wizard && classOf(control) == L"Static" &&
            !isPicture(control) && at.top < top.top) {
            top = at;
            title = control;
        }
    }
    for (HWND control : page.controls) {
        const Font font = control == title ? Font::kTitle
                          : GetDlgCtrlID(control) == 1037 && GetParent(control) == wizard
                              ? Font::kHeader
                              : Font::kText;
        const std::wstring name = classOf(control);
        const std::wstring text = textOf(control);
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        RECT client;
        GetClientRect(control, &client);
        const int id = GetDlgCtrlID(control);
        const std::string label = utf8(name) + " " + std::to_string(id);
        if (name == L"SysTreeView32") {
            for (const std::wstring& item : treeItems(control)) {
                page.lines.push_back(label + " item: " + utf8(item));
                checkWords(page, label + " item", item);
            }
            continue;
        }
        if (name == L"RichEdit20W" || name == L"msctls_progress32")
            continue;
        const bool isStatic = name == L"Static";
        if (text.empty() || isPicture(control))
            continue;
        page.lines.push_back(label + ": " + utf8(text));
        checkWords(page, label, text);
        if (name == L"Edit") {
            if (text.back() == L'\\')
                fault(page, label + " holds a folder with a \\ after it: " + utf8(text));
            continue;
        }
        const LONG type = style & BS_TYPEMASK;
        const bool box =
            name == L"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ||
                                  type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
        if (name == L"Button" && type == BS_GROUPBOX)
            continue;
        if (isStatic) {
            const SIZE need = measure(control, font, text, client.right, true);
            if (need.cy > client.bottom || need.cx > client.right)
                fault(page, label + " needs " + std::to_string(need.cx) + "x" +
                                std::to_string(need.cy) + " pixels, has " +
                                std::to_string(client.right) + "x" + std::to_string(client.bottom) +
                                ": " + utf8(text));
        } else if (name == L"Button") {
            // The box itself, and the gap before the text.
            const int mark = box ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 8;
            const SIZE need = measure(control, font, text, 0, false);
            if (need.cx + mark > client.right || need.cy > client.bottom)
                fault(page, label + " needs " + std::to_string(need.cx + mark) + "x" +
                                std::to_string(need.cy) + " pixels, has " +
                                std::to_string(client.right) + "x" + std::to_string(client.bottom) +
                                ": " + utf8(text));
        }
        // A text runs into no other control beside it.
        if (isStatic || box) {
            RECT mine;
            GetWindowRect(control, &mine);
            for (HWND other : page.controls) {
                if (other == control || GetParent(other) != GetParent(control))
                    continue;
                const std::wstring kind = classOf(other);
                const LONG otherStyle = GetWindowLongW(other, GWL_STYLE);
                if (kind == L"Static" ||
                    (kind == L"Button" && (otherStyle & BS_TYPEMASK) == BS_GROUPBOX))
                    continue;
                RECT theirs;
                GetWindowRect(other, &theirs);
                if (intersect(mine, theirs))
                    fault(page, label + " runs into " + utf8(kind) + " " +
                                    std::to_string(GetDlgCtrlID(other)) + ": " + utf8(text));
            }
        }
    }
    return page;
}

void write(const std::wstring& path, const std::vector<std::string>& lines) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) {
        std::fprintf(stderr, "installer_probe: cannot write %ls\n", path.c_str());
        std::exit(125);
    }
    for (const std::string& line : lines)
        std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The page shown once it has stayed the same for half a second, and is not the one before.
// Shown: a page that can be left (the one that copies files cannot, until it is done), or with
// STOPPED the one whose work was stopped, which can only be cancelled and no longer says that it
// works ("…").
bool shown(HWND wizard, bool stopped) {
    const bool canGoOn = IsWindowEnabled(GetDlgItem(wizard, 1));
    if (!stopped)
        return canGoOn;
    const std::wstring said = textOf(GetDlgItem(wizard, 1038));
    const bool working = said.size() >= 3 && said.compare(said.size() - 3, 3, L"...") == 0;
    return !canGoOn && IsWindowEnabled(GetDlgItem(wizard, 2)) && !said.empty() && !working;
}

Page nextPage(const std::vector<std::string>& before, bool stopped) {
    std::vector<std::string> last;
    int same = 0;
    for (int tries = 0; tries < 600; ++tries) {
        Sleep(100);
        const Windows found = look();
        if (found.box) {
            std::fprintf(stderr, "installer_probe: a box where a page was awaited: %s\n",
                         utf8(textOf(GetDlgItem(found.box, 0xFFFF))).c_str());
            std::exit(1);
        }
        if (!found.wizard || !shown(found.wizard, stopped))
            continue;
        Page page = read(found.wizard);
        if (page.lines == last && page.lines != before && !page.lines.empty()) {
            if (++same == 5)
                return page;
        } else {
            same = 0;
        }
        last = page.lines;
    }
    timedOut("new page");
}

HWND waitForBox() {
    for (int tries = 0; tries < 600; ++tries) {
        if (HWND box = look().box)
            return box;
        Sleep(100);
    }
    timedOut("message box");
}

// Says what is shown and waits for the test to have done what it does meanwhile.
void handOver(const std::wstring& out, const char* kind, const std::wstring& name) {
    std::printf("%s %s\n", kind, utf8(name).c_str());
    std::fflush(stdout);
    for (int tries = 0; !exists(out + L"\\" + name + L".done"); ++tries) {
        if (tries == 600)
            timedOut("word from the test");
        Sleep(100);
    }
}

BOOL CALLBACK clearBox(HWND window, LPARAM) {
    const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    if (classOf(window) == L"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX))
        SendMessageW(window, BM_SETCHECK, BST_UNCHECKED, 0);
    return TRUE;
}

int pages(int argc, wchar_t** argv) {
    const std::wstring out = argv[2];
    const std::wstring spoken = argv[3];
    if (spoken != L"ru" && spoken != L"en") {
        std::fprintf(stderr, "installer_probe: no language %ls (ru or en)\n", spoken.c_str());
        return 125;
    }
    language = spoken == L"ru" ? Language::kRussian : Language::kEnglish;
    HANDLE process = start(argv[4]);
    std::vector<std::string> before;
    for (int at = 5; at < argc; ++at) {
        const std::wstring step = argv[at];
        if ((step == L"page" || step == L"stopped") && at + 1 < argc) {
            const std::wstring name = argv[++at];
            Page page = nextPage(before, step == L"stopped");
            before = page.lines;
            write(out + L"\\" + name + L".txt", page.lines);
            handOver(out, "page", name);
        } else if (step == L"uncheck") {
            const HWND wizard = look().wizard;
            if (!wizard)
                timedOut("wizard to clear the check boxes of");
            EnumChildWindows(wizard, clearBox, 0);
        } else if (step == L"click" && at + 1 < argc) {
            const int button = _wtoi(argv[++at]);
            const HWND wizard = look().wizard;
            if (!wizard)
                timedOut("wizard to click in");
            PostMessageW(GetDlgItem(wizard, button), BM_CLICK, 0, 0);
        } else if (step == L"box" && at + 2 < argc) {
            const std::wstring name = argv[++at];
            const int button = _wtoi(argv[++at]);
            const HWND box = waitForBox();
            Page said;
            said.lines = {utf8(textOf(box)), utf8(textOf(GetDlgItem(box, 0xFFFF)))};
            checkWords(said, "the box's title", textOf(box));
            checkWords(said, "the box", textOf(GetDlgItem(box, 0xFFFF)));
            write(out + L"\\" + name + L".txt", said.lines);
            handOver(out, "box", name);
            PostMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
            // Gone before the next step looks for a page or a box.
            for (int tries = 0; IsWindow(box) && IsWindowVisible(box); ++tries) {
                if (tries == 600)
                    timedOut("message box to close");
                Sleep(100);
            }
        } else {
            std::fprintf(stderr, "installer_probe: no step %ls\n", step.c_str());
            return 125;
        }
    }
    return endOf(process);
}

}  // namespace

int main() {
    // The installer is aware of the display's DPI, and so its controls' sizes are in pixels.
    SetProcessDPIAware();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"run" && argc == 3)
        return endOf(start(argv[2]), 600000);
    if (command == L"hold" && argc == 4) {
        HANDLE file =
            CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "installer_probe: cannot open %ls\n", argv[2]);
            return 125;
        }
        std::printf("holding\n");
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(_wtoi(argv[3])) * 1000);
        CloseHandle(file);
        return 0;
    }
    if (command == L"pages" && argc >= 5)
        return pages(argc, argv);
    std::fprintf(stderr,
                 "usage: installer_probe run COMMAND_LINE | hold FILE SECONDS | pages OUT "
                 "LANGUAGE COMMAND_LINE STEP...\n");
    return 125;
}

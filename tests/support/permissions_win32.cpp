// SPDX-License-Identifier: GPL-3.0-or-later
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// After <windows.h>, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <cstddef>
#include <iostream>
#include <memory>
#include <vector>

#include "tests/support/permissions.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {
namespace {

std::string sidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return "?";
    const std::string utf8 = utf8Of(std::filesystem::path(text));
    LocalFree(text);
    return utf8;
}

// The SID of the user the tests run as.
const std::vector<std::byte>& thisUser() {
    static const std::vector<std::byte> user = [] {
        std::vector<std::byte> token(256), sid;
        HANDLE process = nullptr;
        DWORD size = 0;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &process)) {
            GetTokenInformation(process, TokenUser, nullptr, 0, &size);
            token.resize(size);
            if (GetTokenInformation(process, TokenUser, token.data(), size, &size)) {
                const PSID found = reinterpret_cast<TOKEN_USER*>(token.data())->User.Sid;
                sid.resize(GetLengthSid(found));
                CopySid(static_cast<DWORD>(sid.size()), sid.data(), found);
            }
            CloseHandle(process);
        }
        EXPECT_FALSE(sid.empty()) << "this user's SID is unknown: error " << GetLastError();
        return sid;
    }();
    return user;
}

PSID userSid() {
    return const_cast<std::byte*>(thisUser().data());
}

// A file's owner and access list as the system reads them back.
struct Security {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PSID owner = nullptr;
    ACL* list = nullptr;
    DWORD error = 0;

    explicit Security(const std::string& path) {
        error = GetNamedSecurityInfoW(fsPath(path).c_str(), SE_FILE_OBJECT,
                                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      &owner, nullptr, &list, nullptr, &descriptor);
    }
    ~Security() { LocalFree(descriptor); }
    Security(const Security&) = delete;
    Security& operator=(const Security&) = delete;

    bool isProtected() const {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        return GetSecurityDescriptorControl(descriptor, &control, &revision) &&
               (control & SE_DACL_PROTECTED) != 0;
    }
};

// An access list of one entry for this user, which is all it lets in.
std::vector<std::byte> listOfThisUser(DWORD rights) {
    std::vector<std::byte> list(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(userSid()));
    auto* acl = reinterpret_cast<ACL*>(list.data());
    const bool made = InitializeAcl(acl, static_cast<DWORD>(list.size()), ACL_REVISION) &&
                      AddAccessAllowedAce(acl, ACL_REVISION, rights, userSid());
    EXPECT_TRUE(made) << "no access list: error " << GetLastError();
    return list;
}

// Whether the file system of the temporary folder gives back an access list as it was set: a
// protected list of this user alone, which is no list Wine makes up from permission bits, since
// those always let the system in. Tried once per test program.
bool accessListsKept() {
    static const bool kept = [] {
        const TempDir dir;
        const std::string probe = dir.file("probe");
        writeBytes(probe, "");
        std::vector<std::byte> list = listOfThisUser(FILE_ALL_ACCESS);
        const DWORD set =
            SetNamedSecurityInfoW(fsPath(probe).wstring().data(), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, reinterpret_cast<ACL*>(list.data()), nullptr);
        const Security back(probe);
        ACCESS_ALLOWED_ACE* entry = nullptr;
        const bool same = set == ERROR_SUCCESS && back.error == ERROR_SUCCESS &&
                          back.list != nullptr && back.isProtected() && back.list->AceCount == 1 &&
                          GetAce(back.list, 0, reinterpret_cast<void**>(&entry)) &&
                          EqualSid(&entry->SidStart, userSid());
        if (!same)
            std::cout << "permissions: the file system here does not give back the access list "
                         "that was set (set: error "
                      << set << "; read back: " << accessOf(probe)
                      << "); files' access is checked only for entries that let in another "
                         "user, a group or Everyone"
                      << std::endl;
        return same;
    }();
    return kept;
}

}  // namespace

::testing::AssertionResult isOwnersAlone(const std::string& path) {
    const bool kept = accessListsKept();
    const Security security(path);
    if (security.error != ERROR_SUCCESS)
        return ::testing::AssertionFailure()
               << "no access list read from " << path << ": error " << security.error;
    const auto refuse = [&](const std::string& why) {
        return ::testing::AssertionFailure() << path << " " << why << ": " << accessOf(path);
    };
    if (security.owner == nullptr || !EqualSid(security.owner, userSid()))
        return refuse("is not this user's (" + sidText(userSid()) + ")");
    if (security.list == nullptr)
        return refuse("has no access list, which lets everyone in");
    if (kept && !security.isProtected())
        return refuse("takes in its folder's inheritable entries");
    BYTE system[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof system;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize);
    ACCESS_MASK granted = 0;
    for (DWORD at = 0; at < security.list->AceCount; ++at) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(security.list, at, reinterpret_cast<void**>(&header)))
            return refuse("has an entry that cannot be read");
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            return refuse("has an entry that does not allow");
        const auto* entry = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        const PSID sid = const_cast<DWORD*>(&entry->SidStart);
        if (EqualSid(sid, userSid()))
            granted |= entry->Mask;
        else if (kept || !EqualSid(sid, system))
            return refuse("lets in " + sidText(sid));
    }
    if ((granted & (FILE_GENERIC_READ | FILE_GENERIC_WRITE)) !=
        (FILE_GENERIC_READ | FILE_GENERIC_WRITE))
        return refuse("does not let this user read and write it");
    return ::testing::AssertionSuccess();
}

std::string accessOf(const std::string& path) {
    const Security security(path);
    wchar_t* text = nullptr;
    if (security.error != ERROR_SUCCESS ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(
            security.descriptor, SDDL_REVISION_1,
            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr))
        return "(unknown: error " + std::to_string(security.error) + ")";
    const std::string sddl = utf8Of(std::filesystem::path(text));
    LocalFree(text);
    return sddl;
}

void letEveryoneRead(const std::string& path) {
    const Security security(path);
    ASSERT_EQ(security.error, static_cast<DWORD>(ERROR_SUCCESS)) << path;
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD everyoneSize = sizeof everyone;
    ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone, &everyoneSize));
    const bool folder = std::filesystem::is_directory(fsPath(path));
    EXPLICIT_ACCESS_W entry{};
    entry.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
    entry.grfAccessMode = GRANT_ACCESS;
    entry.grfInheritance = folder ? SUB_CONTAINERS_AND_OBJECTS_INHERIT : NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    entry.Trustee.ptstrName = reinterpret_cast<wchar_t*>(everyone);
    ACL* wider = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &entry, security.list, &wider),
              static_cast<DWORD>(ERROR_SUCCESS));
    const DWORD set =
        SetNamedSecurityInfoW(fsPath(path).wstring().data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, wider, nullptr);
    LocalFree(wider);
    ASSERT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS)) << path;
}

ScopedUmask::ScopedUmask(unsigned) : old_(0) {}

ScopedUmask::~ScopedUmask() = default;

}  // namespace orvik::testing

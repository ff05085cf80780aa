// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/creation_security_win32.h"

namespace orvik::platform::win32 {
namespace {

// The process's user, as its token names it; false with the system's error.
bool readUser(std::vector<std::byte>& user, DWORD& error) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        error = GetLastError();
        return false;
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.resize(size);
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    error = read ? 0 : GetLastError();
    CloseHandle(token);
    return read;
}

}  // namespace

CreationSecurity::CreationSecurity(FileAccess access, Kind kind) {
    if (access != FileAccess::OwnerOnly || !readUser(user_, error_))
        return;
    const PSID user = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    list_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(user));
    auto* list = reinterpret_cast<ACL*>(list_.data());
    const DWORD inherited = kind == Kind::Folder ? OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE : 0;
    // The owner is named: an elevated administrator's new files would be the administrators'.
    if (!InitializeAcl(list, static_cast<DWORD>(list_.size()), ACL_REVISION) ||
        !AddAccessAllowedAceEx(list, ACL_REVISION, inherited, FILE_ALL_ACCESS, user) ||
        !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor_, user, FALSE) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        error_ = GetLastError();
        return;
    }
    attributes_ = {sizeof attributes_, &descriptor_, FALSE};
}

}  // namespace orvik::platform::win32

/*
 * Creates a new folder whose access list grants all rights only to the current user, inherited by
 * everything made inside, with nothing taken over from the parent. The user's SID is copied out of
 * the process token first; then up to 100 numbered names are tried, and any error other than an
 * existing name ends the attempt.
 */
#include "platform/windows/private_folder.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/wide_text.h"

namespace tomiza::platform::windows {
namespace {

// The current user's security identifier, copied out of the process token.
Result<std::vector<unsigned char>> current_user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return Failure{system_error_text(GetLastError())};
    DWORD size = 0;
    // This first call only reports the needed size; a size of 0 means even that failed, and read
    // stays false.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const BOOL read = size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    // Read before CloseHandle, which could overwrite it.
    const DWORD error = GetLastError();
    CloseHandle(token);
    if (!read) return Failure{system_error_text(error)};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const DWORD length = GetLengthSid(sid);
    // The SID points into the local buffer, so it is copied into a vector of its own for the
    // caller.
    std::vector<unsigned char> copy(length);
    if (!CopySid(length, copy.data(), sid)) return Failure{system_error_text(GetLastError())};
    return copy;
}

}  // namespace

Result<std::filesystem::path> create_private_folder(const std::filesystem::path& parent, std::wstring_view prefix) {
    auto sid = current_user_sid();
    if (!sid) return Failure{sid.error()};
    const PSID user = sid.value().data();

    // One entry: the user may do everything, here and in everything made inside.
    const DWORD acl_size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(user);
    std::vector<unsigned char> acl_storage(acl_size);
    auto* acl = reinterpret_cast<PACL>(acl_storage.data());
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeAcl(acl, acl_size, ACL_REVISION) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, user) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        return Failure{system_error_text(GetLastError())};
    }
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), &descriptor, FALSE};

    // The number only keeps names apart; the creation itself is what makes the folder new.
    const unsigned long long seed =
        (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^ GetTickCount64();
    // Names are the prefix plus seed+attempt; e.g. seed 1000 gives prefix1000, then prefix1001,
    // moving on only when a name exists.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const auto folder = parent / (std::wstring(prefix) + std::to_wstring(seed + attempt));
        if (CreateDirectoryW(folder.c_str(), &attributes)) return folder;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) return Failure{system_error_text(error)};
    }
    // After 100 existing names the failure reads as "already exists".
    return Failure{system_error_text(ERROR_ALREADY_EXISTS)};
}

}  // namespace tomiza::platform::windows

#include "platform/update_platform.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/windows/private_folder.h"
#include "platform/windows/process_start.h"
#include "platform/windows/wide_text.h"

namespace tomiza::platform {
namespace {

// Copies of earlier installs live in folders of this name in the updater's own folder.
constexpr const wchar_t* copy_folder_prefix = L"install-";

Failure system_failure(DWORD error) { return Failure{windows::system_error_text(error)}; }

// A handle closed when it goes out of scope, unless it was released.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : m_handle(handle) {}
    ~OwnedHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// Copies everything `from` holds to `to`; ERROR_SUCCESS or the system's error code.
DWORD copy_all(HANDLE from, HANDLE to) {
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) return GetLastError();
        if (got == 0) return ERROR_SUCCESS;
        for (DWORD written = 0; written < got;) {
            DWORD put = 0;
            if (!WriteFile(to, chunk.data() + written, got - written, &put, nullptr)) return GetLastError();
            written += put;
        }
    }
}

// Copies of earlier installs go; one that a running install still holds cannot, and stays.
void remove_earlier_copies(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::wstring name = entry.path().filename().native();
        std::error_code kind_ec;
        if (!name.starts_with(copy_folder_prefix) || !entry.is_directory(kind_ec) || entry.is_symlink(kind_ec)) {
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

StagingLock::StagingLock(StagingLock&& other) noexcept
    : m_handle(std::exchange(other.m_handle, reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE))) {}

StagingLock::~StagingLock() {
    const auto handle = reinterpret_cast<HANDLE>(m_handle);
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
}

std::optional<StagingLock> lock_staging(const std::filesystem::path& lock_file, bool wait) {
    OwnedHandle file(CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
    // A lock of the handle's first byte; closing the handle lets go of it.
    OVERLAPPED first_byte{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (!LockFileEx(file.get(), flags, 0, 1, 0, &first_byte)) return std::nullopt;
    return StagingLock(reinterpret_cast<std::intptr_t>(file.release()));
}

std::filesystem::path update_download_tool() { return std::filesystem::path(L"C:\\Windows\\System32\\curl.exe"); }

bool is_installer_header(std::string_view first_bytes) { return first_bytes.starts_with("MZ"); }

// Windows starts a program by its name and header; a downloaded file needs no change for that.
bool make_installer_runnable(const std::filesystem::path&) { return true; }

InstallScriptLanguage install_script_language() { return InstallScriptLanguage::powershell; }

InstallerCopy::InstallerCopy(std::filesystem::path readable_path, std::string script_path, std::intptr_t handle)
    : m_readable_path(std::move(readable_path)), m_script_path(std::move(script_path)), m_handle(handle) {}

InstallerCopy::InstallerCopy(InstallerCopy&& other) noexcept
    : m_readable_path(std::move(other.m_readable_path)),
      m_script_path(std::move(other.m_script_path)),
      m_handle(std::exchange(other.m_handle, reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE))) {}

InstallerCopy::~InstallerCopy() {
    const auto handle = reinterpret_cast<HANDLE>(m_handle);
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
}

Result<InstallerCopy> copy_installer_privately(const std::filesystem::path& staged,
                                               const std::filesystem::path& own_folder) {
    OwnedHandle source(CreateFileW(staged.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (source.get() == INVALID_HANDLE_VALUE) return system_failure(GetLastError());
    if (GetFileType(source.get()) != FILE_TYPE_DISK) return Failure{"the staged installer is not a regular file"};

    remove_earlier_copies(own_folder);
    const auto folder = windows::create_private_folder(own_folder, copy_folder_prefix);
    if (!folder) return Failure{folder.error()};
    const auto copy_path = folder.value() / staged.filename();
    {
        // A new name in a new folder that only this user may enter: nothing can be there before.
        OwnedHandle copy(CreateFileW(copy_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (copy.get() == INVALID_HANDLE_VALUE) return system_failure(GetLastError());
        if (const DWORD error = copy_all(source.get(), copy.get()); error != ERROR_SUCCESS) return system_failure(error);
    }
    // Held open with reading shared and nothing else: from here on the file cannot be written,
    // renamed or deleted, and the checks read what will run. The handle is inheritable for the
    // install script, which is handed exactly this one and so keeps the file held until it ends.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    OwnedHandle held(CreateFileW(copy_path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (held.get() == INVALID_HANDLE_VALUE) return system_failure(GetLastError());

    const HANDLE handle = held.release();
    return InstallerCopy(copy_path, windows::from_wide(copy_path.native()), reinterpret_cast<std::intptr_t>(handle));
}

Status start_install_script(const std::string& script, const InstallerCopy& installer) {
    const ChildCommand command{
        "powershell.exe",
        {"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command", script},
    };
    PROCESS_INFORMATION info{};
    const DWORD error = windows::start_hidden_process(command, info, windows::ChildOutput::inherit,
                                                      {reinterpret_cast<HANDLE>(installer.handle())});
    if (error != ERROR_SUCCESS) return system_failure(error);
    // The script outlives this process, which ends right after; nothing here waits for it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return {};
}

}  // namespace tomiza::platform

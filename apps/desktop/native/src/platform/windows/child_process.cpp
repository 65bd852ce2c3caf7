#include "platform/child_process.h"

#include <windows.h>

#include <vector>

#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"

namespace tomiza::platform {
namespace {

using windows::build_command_line;
using windows::to_wide;

// Without this flag a console program (reg, curl, powershell) started from a GUI process would
// open a console window of its own.
constexpr DWORD create_no_window = 0x08000000;

// An inheritable duplicate of one of our standard handles, closed when the start is over. A GUI
// process normally has none, and then the child gets none either.
class InheritableCopy {
public:
    explicit InheritableCopy(DWORD which) {
        const HANDLE original = GetStdHandle(which);
        if (original == nullptr || original == INVALID_HANDLE_VALUE) return;
        if (!DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &m_handle, 0, TRUE,
                             DUPLICATE_SAME_ACCESS)) {
            m_handle = nullptr;
        }
    }
    ~InheritableCopy() {
        if (m_handle != nullptr) CloseHandle(m_handle);
    }
    InheritableCopy(const InheritableCopy&) = delete;
    InheritableCopy& operator=(const InheritableCopy&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle = nullptr;
};

// Starts the child with our standard output and error and no standard input. Only those two
// handles are offered for inheritance, so a download thread's open files never leak into a child
// started at the same moment on another thread.
bool start(const ChildCommand& command, PROCESS_INFORMATION& info) {
    std::wstring line = to_wide(build_command_line(command.program, command.args));
    InheritableCopy out(STD_OUTPUT_HANDLE);
    InheritableCopy err(STD_ERROR_HANDLE);

    std::vector<HANDLE> inherited;
    if (out.get() != nullptr) inherited.push_back(out.get());
    if (err.get() != nullptr && err.get() != out.get()) inherited.push_back(err.get());

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = out.get();
    startup.StartupInfo.hStdError = err.get();

    std::vector<unsigned char> attribute_storage;
    DWORD flags = create_no_window;
    if (!inherited.empty()) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attribute_storage.resize(size);
        auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attribute_storage.data());
        if (InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
            if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                          inherited.size() * sizeof(HANDLE), nullptr, nullptr)) {
                startup.lpAttributeList = attributes;
                flags |= EXTENDED_STARTUPINFO_PRESENT;
            } else {
                DeleteProcThreadAttributeList(attributes);
            }
        }
    }

    const BOOL inherit = startup.lpAttributeList != nullptr ? TRUE : FALSE;
    if (!inherit) {
        // Without a handle list nothing is inherited, so the child gets no standard streams.
        startup.StartupInfo.hStdOutput = nullptr;
        startup.StartupInfo.hStdError = nullptr;
    }
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit, flags, nullptr,
                                        nullptr, &startup.StartupInfo, &info);
    const DWORD error = GetLastError();
    if (startup.lpAttributeList != nullptr) DeleteProcThreadAttributeList(startup.lpAttributeList);
    SetLastError(error);
    return started != FALSE;
}

}  // namespace

std::optional<int> run_and_wait(const ChildCommand& command) {
    PROCESS_INFORMATION info{};
    if (!start(command, info)) return std::nullopt;
    CloseHandle(info.hThread);
    std::optional<int> result;
    DWORD exit_code = 0;
    if (WaitForSingleObject(info.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(info.hProcess, &exit_code)) {
        result = static_cast<int>(exit_code);
    }
    CloseHandle(info.hProcess);
    return result;
}

bool start_detached(const ChildCommand& command) {
    PROCESS_INFORMATION info{};
    if (!start(command, info)) return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace tomiza::platform

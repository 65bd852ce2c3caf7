#include "platform/windows/process_start.h"

#include <vector>

#include "platform/windows/command_line.h"
#include "platform/windows/wide_text.h"

namespace tomiza::platform::windows {
namespace {

// Without this flag a console program (reg, curl, powershell) started from a GUI process would
// open a console window of its own.
constexpr DWORD create_no_window = 0x08000000;

// An inheritable handle for one of the child's output streams, closed when the start is over:
// a duplicate of our own standard handle (none when we have none), or the null device.
class ChildStream {
public:
    ChildStream(DWORD which, ChildOutput output) {
        if (output == ChildOutput::discard) {
            SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
            m_handle = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m_handle == INVALID_HANDLE_VALUE) m_handle = nullptr;
            return;
        }
        const HANDLE original = GetStdHandle(which);
        if (original == nullptr || original == INVALID_HANDLE_VALUE) return;
        if (!DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &m_handle, 0, TRUE,
                             DUPLICATE_SAME_ACCESS)) {
            m_handle = nullptr;
        }
    }
    ~ChildStream() {
        if (m_handle != nullptr) CloseHandle(m_handle);
    }
    ChildStream(const ChildStream&) = delete;
    ChildStream& operator=(const ChildStream&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle = nullptr;
};

}  // namespace

DWORD start_hidden_process(const ChildCommand& command, PROCESS_INFORMATION& info, ChildOutput output,
                           const std::vector<HANDLE>& handed_over) {
    std::wstring line = to_wide(build_command_line(command.program, command.args));
    ChildStream out(STD_OUTPUT_HANDLE, output);
    ChildStream err(STD_ERROR_HANDLE, output);

    // Only these handles are offered for inheritance, so files that another thread (a download)
    // holds open at this moment never leak into the child.
    std::vector<HANDLE> inherited;
    if (out.get() != nullptr) inherited.push_back(out.get());
    if (err.get() != nullptr && err.get() != out.get()) inherited.push_back(err.get());
    inherited.insert(inherited.end(), handed_over.begin(), handed_over.end());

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
    const DWORD error = started ? ERROR_SUCCESS : GetLastError();
    if (startup.lpAttributeList != nullptr) DeleteProcThreadAttributeList(startup.lpAttributeList);
    // A failure that sets no error code still must not read as success.
    return started ? ERROR_SUCCESS : (error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error);
}


ChildRun run_hidden_and_wait(const ChildCommand& command, ChildOutput output) {
    PROCESS_INFORMATION info{};
    ChildRun run;
    run.start_error = start_hidden_process(command, info, output);
    if (!run.started()) return run;
    CloseHandle(info.hThread);
    WaitForSingleObject(info.hProcess, INFINITE);
    // A child whose end cannot be read counts as a failed one.
    if (!GetExitCodeProcess(info.hProcess, &run.exit_code)) run.exit_code = 1;
    CloseHandle(info.hProcess);
    return run;
}

}  // namespace tomiza::platform::windows

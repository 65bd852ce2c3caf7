#include "platform/stack_thread.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace tomiza::platform {
namespace {

struct ThreadStart {
    const std::function<void()>* body;
    std::wstring name;
};

// Thread names exist from Windows 10 1607 on; looked up at run time so older systems still run.
void name_current_thread(const std::wstring& name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return;
    const auto set_description =
        reinterpret_cast<SetDescription>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")));
    if (set_description != nullptr) set_description(GetCurrentThread(), name.c_str());
}

DWORD WINAPI thread_main(void* raw) {
    const auto* start = static_cast<const ThreadStart*>(raw);
    name_current_thread(start->name);
    (*start->body)();
    return 0;
}

std::string error_text(DWORD code) {
    return windows::system_error_text(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace

Status run_on_thread_with_stack(std::size_t stack_bytes, const std::string& name, const std::function<void()>& body) {
    ThreadStart start{&body, windows::to_wide(name)};
    // Without the flag the size would only be the committed part and the reserve would come
    // from the executable's header.
    const HANDLE thread =
        CreateThread(nullptr, stack_bytes, thread_main, &start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return Failure{error_text(GetLastError())};
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return {};
}

}  // namespace tomiza::platform

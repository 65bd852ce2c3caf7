#include "platform/instance_lock.h"

#include <windows.h>


namespace tomiza::platform {

InstanceLock InstanceLock::take(const std::filesystem::path& file) {
    // A file opened without sharing cannot be opened again until its handle closes, which the
    // system does when the process ends in any way.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return InstanceLock(State::Held, reinterpret_cast<long long>(handle));
    const DWORD error = GetLastError();
    return InstanceLock(error == ERROR_SHARING_VIOLATION ? State::HeldElsewhere : State::Unavailable, no_handle);
}

void InstanceLock::release() {
    if (m_handle != no_handle) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = no_handle;
}

}  // namespace tomiza::platform

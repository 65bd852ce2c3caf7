# System libraries of the Windows backend, and the executable's resources.
target_link_libraries(tomiza_platform PRIVATE gdi32 user32 advapi32 shell32 psapi)
include(${CMAKE_CURRENT_LIST_DIR}/resources/resources.cmake)

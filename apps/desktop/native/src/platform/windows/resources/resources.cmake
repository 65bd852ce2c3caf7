# The executable's resources for the Windows build: icon group, version block and manifest.
# Linked as an object library, because resources inside a static library are dropped by the
# linker when nothing refers to them.
enable_language(RC)

# The icon is drawn by a small program on the build machine; with a cross compiler that needs the
# build machine's own compiler.
find_program(TOMIZA_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(resources_dir ${CMAKE_CURRENT_LIST_DIR})
set(icon_maker ${CMAKE_CURRENT_BINARY_DIR}/icon_maker)
set(TOMIZA_ICON_FILE ${CMAKE_CURRENT_BINARY_DIR}/tomiza.ico)
set(TOMIZA_MANIFEST_FILE ${resources_dir}/tomiza.manifest)
# The same rights notice that the host reports as its copyright.
set(TOMIZA_RIGHTS_NOTICE "© 2025 Tomiza. Tüm hakları saklıdır.")

# The drawing itself is shared with the bundle's icon tool.
set(brand_icon_dir ${PROJECT_SOURCE_DIR}/tools)
add_custom_command(
  OUTPUT ${icon_maker}
  COMMAND ${TOMIZA_HOST_CXX} -std=c++20 -O2 -I${brand_icon_dir} -o ${icon_maker} ${resources_dir}/icon_maker.cpp
          ${brand_icon_dir}/brand_icon.cpp
  DEPENDS ${resources_dir}/icon_maker.cpp ${brand_icon_dir}/brand_icon.cpp ${brand_icon_dir}/brand_icon.h
  COMMENT "Building the icon maker for the build machine"
  VERBATIM)
add_custom_command(
  OUTPUT ${TOMIZA_ICON_FILE}
  COMMAND ${icon_maker} ${TOMIZA_ICON_FILE}
  DEPENDS ${icon_maker}
  COMMENT "Drawing the application icon")

configure_file(${resources_dir}/tomiza.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tomiza.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tomiza.rc PROPERTIES
  OBJECT_DEPENDS "${TOMIZA_ICON_FILE};${TOMIZA_MANIFEST_FILE}")
# The icon is listed so that its drawing rule belongs to this target.
add_library(tomiza_windows_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/tomiza.rc ${TOMIZA_ICON_FILE})

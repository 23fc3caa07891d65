# The library, its headers, a CMake package and a pkg-config file. The tree may be moved afterwards.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/qelengine)

install(TARGETS qelengine EXPORT qelengine INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/qelengine TYPE INCLUDE)

# Everything that the library uses is private to it, so its one target is the whole package.
install(EXPORT qelengine NAMESPACE qelengine:: FILE qelengineConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(qelengineConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qelengineConfigVersion.cmake DESTINATION ${package_dir})

file(RELATIVE_PATH pc_to_headers
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/qelengine.pc.in qelengine.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qelengine.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

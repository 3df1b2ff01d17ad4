# What an installation holds, and how a host's CMake project finds it:
#
#   find_package(NUVMbAPI)
#   target_link_libraries(host PRIVATE NUVMbAPI::NUVMbAPI)
#
# The module and the archiver that it loads at run time go together, into bin/ on Windows (with the
# import library and the .def file in lib/) and into lib/ elsewhere.
include(CMakePackageConfigHelpers)

set(NUV_PACKAGE_DIR lib/cmake/NUVMbAPI)

install(FILES ${PROJECT_SOURCE_DIR}/include/NUVMbAPI.h DESTINATION include)
install(EXPORT NUVMbAPITargets NAMESPACE NUVMbAPI:: DESTINATION ${NUV_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/NUVMbAPIConfig.cmake.in
    ${PROJECT_BINARY_DIR}/NUVMbAPIConfig.cmake INSTALL_DESTINATION ${NUV_PACKAGE_DIR})
# The exports are the interface: a new major version may change them.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NUVMbAPIConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NUVMbAPIConfig.cmake
              ${PROJECT_BINARY_DIR}/NUVMbAPIConfigVersion.cmake
        DESTINATION ${NUV_PACKAGE_DIR})

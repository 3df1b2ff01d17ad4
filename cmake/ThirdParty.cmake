# The libraries that are not ours: JPEG, PNG, TIFF and GIF for the pictures, stb's headers, and
# minizip for the tests that read archives. The native build takes Debian's packages; the Windows
# build takes the static libraries that tools/build-third-party cross-builds from their sources.

if(WIN32)
    set(NUV_THIRD_PARTY_PREFIX ${PROJECT_SOURCE_DIR}/build/third-party/i686-w64-mingw32
        CACHE PATH "The static libraries cross-built for Windows")
    if(NOT EXISTS ${NUV_THIRD_PARTY_PREFIX}/complete)
        message(FATAL_ERROR "${NUV_THIRD_PARTY_PREFIX} is not built: run tools/build-third-party")
    endif()
    list(PREPEND CMAKE_FIND_ROOT_PATH ${NUV_THIRD_PARTY_PREFIX})
    # Nothing here may need a DLL beside ours.
    set(ZLIB_USE_STATIC_LIBS ON)
endif()

find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF 5 REQUIRED)

if(WIN32)
    # A static libtiff does not bring the codecs that it was built with.
    set_property(TARGET TIFF::TIFF APPEND PROPERTY INTERFACE_LINK_LIBRARIES JPEG::JPEG ZLIB::ZLIB)
endif()

find_path(MINIZIP_INCLUDE_DIR minizip/unzip.h REQUIRED)
find_library(MINIZIP_LIBRARY minizip REQUIRED)
add_library(minizip::minizip UNKNOWN IMPORTED)
set_target_properties(minizip::minizip PROPERTIES
    IMPORTED_LOCATION ${MINIZIP_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${MINIZIP_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

# Header-only, and the same headers serve the Windows build: only their own folder is added, so
# that the system's other headers stay out of it.
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(stb::image INTERFACE IMPORTED)
set_target_properties(stb::image PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${STB_INCLUDE_DIR})

# `cmake --install` makes one folder, all that a host is built and run with, and nothing of the tree's own tests:
#   bin/       the plug-in and every DLL that it needs
#   include/   the headers of tavo and of plugin/api
#   lib/       tavo, the TinyXML that it uses, and the CMake package zel2_ffmpeg with the toolchain file
#   licenses/  the notices of what bin/ and lib/ hold of others
# The AC-3 decoder in examples/ only stands in for the real one in tests, and stays out.

set(package_folder lib/cmake/zel2_ffmpeg)

# What own_code and tinyxml give tavo inside the tree, an installed tavo carries itself.
target_compile_features(tavo INTERFACE cxx_std_20)
get_target_property(definitions own_code INTERFACE_COMPILE_DEFINITIONS)
target_compile_definitions(tavo INTERFACE "$<INSTALL_INTERFACE:${definitions}>")
target_include_directories(tavo INTERFACE $<INSTALL_INTERFACE:include>)
get_target_property(tinyxml_file tinyxml IMPORTED_LOCATION)
get_filename_component(tinyxml_name ${tinyxml_file} NAME)
target_link_libraries(tavo INTERFACE "$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/lib/${tinyxml_name}>")

install(TARGETS tavo zel2_ffmpeg EXPORT zel2_ffmpeg ARCHIVE DESTINATION lib LIBRARY DESTINATION bin)
install(FILES ${tinyxml_file} DESTINATION lib)
install(FILES ${RUNTIME_LIBRARIES} DESTINATION bin)
install(DIRECTORY core data win32 DESTINATION include FILES_MATCHING PATTERN "*.h")
install(DIRECTORY plugin/api DESTINATION include/plugin FILES_MATCHING PATTERN "*.h")

# The package. A host has to be built by the compiler that built the plug-in, so the package carries its toolchain
# file, and refuses another compiler.
include(CMakePackageConfigHelpers)
include(cmake/zel2_ffmpegCompiler.cmake)
zel2_ffmpeg_describe_compiler(ZEL2_COMPILER)
get_filename_component(ZEL2_TOOLCHAIN ${CMAKE_TOOLCHAIN_FILE} NAME)
configure_file(cmake/zel2_ffmpegConfig.cmake.in zel2_ffmpegConfig.cmake @ONLY)
write_basic_package_version_file(zel2_ffmpegConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT zel2_ffmpeg NAMESPACE zel2_ffmpeg:: FILE zel2_ffmpegTargets.cmake DESTINATION ${package_folder})
install(FILES ${PROJECT_BINARY_DIR}/zel2_ffmpegConfig.cmake ${PROJECT_BINARY_DIR}/zel2_ffmpegConfigVersion.cmake
              cmake/zel2_ffmpegCompiler.cmake ${CMAKE_TOOLCHAIN_FILE} cmake/mingw.cmake
        DESTINATION ${package_folder})

# The notices. Debian's copyright file of the package that holds a library says who made it and on which terms;
# it refers to the GNU licences by their Debian paths, so the one that the C++ run time needs is shipped beside it.
set(notices "What this folder holds of others, and where each notice is.\n\n")

file(STRINGS ${FFMPEG_DIR}/licenses/debian-source-version.txt ffmpeg_source_version)
file(STRINGS ${FFMPEG_DIR}/include/libavutil/ffversion.h ffmpeg_version REGEX "FFMPEG_VERSION")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" ffmpeg_version "${ffmpeg_version}")
configure_file(cmake/FFmpegSource.txt.in licenses/FFmpeg/SOURCE.txt @ONLY)
install(FILES ${FFMPEG_DIR}/licenses/LICENSE.md ${FFMPEG_DIR}/licenses/COPYING.LGPLv2.1
              ${PROJECT_BINARY_DIR}/licenses/FFmpeg/SOURCE.txt
        DESTINATION licenses/FFmpeg)
install(FILES scripts/recipes/ffmpeg.sh DESTINATION licenses/FFmpeg RENAME build-recipe.sh)
foreach(library ${RUNTIME_LIBRARIES})
    get_filename_component(name ${library} NAME)
    string(FIND ${library} ${FFMPEG_DIR}/ at)
    if(at EQUAL 0)
        string(APPEND notices "bin/${name}: FFmpeg/ (LGPL 2.1 or later; SOURCE.txt says where its source is)\n")
        continue()
    endif()
    execute_process(COMMAND dpkg-query -S ${library} OUTPUT_VARIABLE owner COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses/${package})
    if(name MATCHES "^libwinpthread")
        string(APPEND notices "bin/${name}, and the start-up code that MinGW-w64 puts in every module: ")
    else()
        string(APPEND notices "bin/${name}: ")
    endif()
    string(APPEND notices "${package}/copyright\n")
endforeach()
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses)
string(APPEND notices "The GCC Runtime Library Exception is in GCC's copyright file, and the GPL that it amends in GPL-3.\n")

install(FILES ${TINYXML_DIR}/licenses/copyright DESTINATION licenses/TinyXML)
string(APPEND notices "TinyXML, with Debian's patches, inside bin/zel2_ffmpeg.dll and as lib/${tinyxml_name}: ")
string(APPEND notices "TinyXML/copyright\n")

file(WRITE ${PROJECT_BINARY_DIR}/licenses/README.txt "${notices}")
install(FILES ${PROJECT_BINARY_DIR}/licenses/README.txt DESTINATION licenses)

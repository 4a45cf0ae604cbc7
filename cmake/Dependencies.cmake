# The targets `ffmpeg` and `tinyxml`, and RUNTIME_LIBRARIES: the DLLs that a process with the plug-in needs.

function(find_cached name variable)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/dependency ${name} ${CMAKE_SYSTEM_PROCESSOR}
                    OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/recipes/${name}.sh)
    set(${variable} ${folder} PARENT_SCOPE)
endfunction()

find_cached(ffmpeg FFMPEG_DIR)
add_library(ffmpeg INTERFACE IMPORTED)
target_include_directories(ffmpeg INTERFACE ${FFMPEG_DIR}/include)
target_compile_definitions(ffmpeg INTERFACE __STDC_CONSTANT_MACROS)
foreach(library avfilter avformat avcodec swscale swresample avutil)
    target_link_libraries(ffmpeg INTERFACE ${FFMPEG_DIR}/lib/lib${library}.dll.a)
endforeach()

find_cached(tinyxml TINYXML_DIR)
add_library(tinyxml STATIC IMPORTED)
set_target_properties(tinyxml PROPERTIES IMPORTED_LOCATION ${TINYXML_DIR}/lib/libtinyxml.a)
target_include_directories(tinyxml INTERFACE ${TINYXML_DIR}/include)
target_compile_definitions(tinyxml INTERFACE TIXML_USE_STL)

# The C++ run-time libraries stay shared: with a static copy in each module, an exception that leaves a DLL
# terminates a 32-bit process.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(unwinder libgcc_s_dw2-1.dll)
else()
    set(unwinder libgcc_s_seh-1.dll)
endif()
file(GLOB RUNTIME_LIBRARIES ${FFMPEG_DIR}/bin/*.dll)
foreach(library ${unwinder} libstdc++-6.dll libwinpthread-1.dll zlib1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(REAL_PATH ${path} path)
    list(APPEND RUNTIME_LIBRARIES ${path})
endforeach()
file(COPY ${RUNTIME_LIBRARIES} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

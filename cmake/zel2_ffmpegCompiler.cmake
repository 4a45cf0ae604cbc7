# zel2_ffmpeg_describe_compiler(VARIABLE): what two C++ compilers must share for their objects and exceptions to
# meet: the maker, the major version, and the thread model, which decides the run-time library.
function(zel2_ffmpeg_describe_compiler variable)
    string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v ERROR_VARIABLE text OUTPUT_QUIET RESULT_VARIABLE ignored)
    string(REGEX MATCH "Thread model: ([^\n]*)" ignored "${text}")
    set(${variable} "${CMAKE_CXX_COMPILER_ID} ${major}, thread model ${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL SYSTEM)

# Tests start here, inside the only folder of the machine that their Wine prefix can reach.
set(TEST_SCRATCH ${PROJECT_BINARY_DIR}/scratch)
file(MAKE_DIRECTORY ${TEST_SCRATCH})

# add_wine_test(NAME COMMAND...). scripts/run-test-program ends a program that hangs; this limit is behind its own.
function(add_wine_test name)
    add_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${TEST_SCRATCH})
    set_tests_properties(${name} PROPERTIES TIMEOUT 330)
endfunction()

# add_test_program(FOLDER [LONG] [LINK library...] [NEEDS target...])
# Makes one program of the C++ files in tests/FOLDER, and one test of that name: Wine starts too slowly under the
# emulator to give each case a process. A LONG program has a long form, run by hand, that takes hours: only
# ZEL2_TEST_SECONDS, which scripts/run-test-program obeys, limits it then.
function(add_test_program folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "LONG" "" "LINK;NEEDS")
    string(MAKE_C_IDENTIFIER test_${folder} target)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE test_support gmock_main ${arg_LINK})
    if(arg_NEEDS)
        add_dependencies(${target} ${arg_NEEDS})
    endif()
    add_wine_test(${folder} ${PROJECT_SOURCE_DIR}/scripts/run-test-program $<TARGET_FILE:${target}>)
    if(arg_LONG)
        set_tests_properties(${folder} PROPERTIES TIMEOUT 86400)
    endif()
endfunction()

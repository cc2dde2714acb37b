# Shared build settings for every target of the project.

# Qt's headers come in as system headers (imported targets), so these stay
# about our own code only.
set(VE40_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual
  -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)

if(VE40_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing: every library gets libFuzzer's coverage hooks and both sanitizers;
# only the fuzz targets link the fuzzer's own main.
if(VE40_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VE40_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++); see fuzz/setup.sh")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Applies the project's warning set to a target of our own code.
function(ve40_target_defaults target)
  target_compile_options(${target} PRIVATE ${VE40_WARNING_FLAGS})
  if(VE40_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# A library of one subsystem: its folder is the include root of its headers.
function(ve40_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  ve40_target_defaults(${target})
endfunction()

# Every tst_*.cpp of the current folder becomes a test linking `libs`.
# LOADS_TLS_LIBRARIES: the folder's tests load plugins that bring libraries
# with thread-local storage (see ve40_tests_load_tls_libraries).
function(ve40_folder_tests)
  cmake_parse_arguments(ARG "LOADS_TLS_LIBRARIES" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    ve40_test(${name} SOURCES ${src} LIBS ${ARG_LIBS})
    if(ARG_LOADS_TLS_LIBRARIES)
      ve40_tests_load_tls_libraries(${name})
    endif()
  endforeach()
endfunction()

# A QtTest program run by ctest.
function(ve40_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  ve40_target_defaults(${name})
  ve40_add_test(${name} COMMAND ${name})
endfunction()

# A test command run by ctest. Widget tests run offscreen, and every test
# gets its own settings and runtime folders so it never touches the user's.
function(ve40_add_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/runtime)
  file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    WORKING_DIRECTORY ${home}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${home}/runtime;XDG_CONFIG_HOME=${home}/config;HOME=${home};ASAN_OPTIONS=${VE40_ASAN_OPTIONS};LSAN_OPTIONS=${VE40_LSAN_OPTIONS};UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# Sanitizer options of every test. The suppressions name leaks of system
# libraries only; tests/sanitizer checks that a leak of ours is still caught.
set(VE40_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1")
set(VE40_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp")

# For tests that load a library with thread-local storage at run time (Qt's
# print plugin brings libcups, gnutls, p11-kit; its JPEG plugin libjpeg). GCC 12's sanitizer runtime
# takes such a block that malloc placed 16 bytes into a page for an old
# glibc's block header, and the leak tracer then crashes at exit, depending
# only on memory layout; the leak check itself stays on.
function(ve40_tests_load_tls_libraries)
  foreach(name ${ARGN})
    get_test_property(${name} ENVIRONMENT env)
    string(REPLACE "ASAN_OPTIONS=${VE40_ASAN_OPTIONS}" "ASAN_OPTIONS=${VE40_ASAN_OPTIONS}:intercept_tls_get_addr=0"
           env "${env}")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  endforeach()
endfunction()

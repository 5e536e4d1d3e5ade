# A precompiled <QtTest> for each test folder: every test program includes
# it, and parsing it (with QtCore whole) was most of compiling a test. The
# libraries go without: their files include a few Qt headers each, and a
# precompiled header of the Qt modules (some 250 MB with debug information)
# cost them more than it saved. MELKO_PCH=OFF builds without.
option(MELKO_PCH "Precompile the Qt headers" ON)

# melko_share_pch(target group headers...): the first target of a group
# precompiles the headers, every later one reuses that header; making one
# costs as much as compiling two test programs.
function(melko_share_pch target group)
  if(NOT MELKO_PCH)
    return()
  endif()
  get_property(_carrier GLOBAL PROPERTY MELKO_PCH_${group})
  if(_carrier)
    target_precompile_headers(${target} REUSE_FROM ${_carrier})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY MELKO_PCH_${group} ${target})
  endif()
endfunction()

# A facility that differs between the platforms has one file per side:
# name_unix.cpp and name_win.cpp, with what both share in name.cpp. Where
# there is no name_unix.cpp (test support files), name.cpp is the Linux side
# and name_win.cpp replaces it on Windows. melko_platform_sources(list)
# keeps the side of the platform being built for and drops the other.
function(melko_platform_sources var)
  set(_keep ${${var}})
  if(WIN32)
    foreach(f ${${var}})
      if(f MATCHES "^(.*)_win\\.cpp$")
        set(_name ${CMAKE_MATCH_1})
        if(NOT EXISTS ${_name}_unix.cpp)
          list(REMOVE_ITEM _keep ${_name}.cpp)
        endif()
      endif()
    endforeach()
    list(FILTER _keep EXCLUDE REGEX "_unix\\.cpp$")
  else()
    list(FILTER _keep EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${var} ${_keep} PARENT_SCOPE)
endfunction()

# melko_module(name deps...): builds src/<name>/*.cpp into the static library
# melko_<name>. A folder without sources yet becomes an interface library.
function(melko_module name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  file(GLOB _cpp CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  melko_platform_sources(_src)
  melko_platform_sources(_cpp)
  if(_cpp)
    add_library(melko_${name} STATIC ${_src})
    target_include_directories(melko_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(melko_${name} PUBLIC ${ARGN})
    target_compile_definitions(melko_${name} PUBLIC
      MELKO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
      MELKO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
      MELKO_VERSION_PATCH=${PROJECT_VERSION_PATCH})
    target_compile_options(melko_${name} PRIVATE -Wall -Wextra)
  else()
    add_library(melko_${name} INTERFACE)
    target_include_directories(melko_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(melko_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# melko_tests(folder lib [more libs]): every tests/<folder>/tst_*.cpp is one Qt Test
# executable linked against lib, run headless under ctest. What a test's
# file dialogs remember goes to a configuration folder of the build, never
# to the user's own. The folder's support_*.cpp files are compiled once into
# an object library that every test program of the folder links.
# Test programs of Linux facilities that Windows has not, or that the tests
# cannot drive there: not built for Windows, where make test-windows names
# each with its reason (build-windows/tests/skipped.txt).
set(MELKO_LINUX_ONLY_TESTS
  record_tst_writefaults "full disks, size limits and read-only places through Linux mounts and rlimits"
  mainwindow_tst_writefaults "full disks, size limits and read-only places through Linux mounts and rlimits"
  record_tst_places "read-only program folders through Linux mounts and file modes"
  delivery_tst_deliveryfaults "full disks and read-only places through Linux mounts")
# make test-windows runs the programs of tests/programs.txt (a build folder
# may hold programs of tests since removed).
if(WIN32)
  file(WRITE ${CMAKE_BINARY_DIR}/tests/skipped.txt "")
  file(WRITE ${CMAKE_BINARY_DIR}/tests/programs.txt "")
endif()

function(melko_tests folder lib)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
  melko_platform_sources(_tests)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support_*.cpp)
  melko_platform_sources(_support)
  set(_defs
    MELKO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
    MELKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MELKO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(_incs ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  # One precompiled header per folder: the compiler takes it only where the
  # folder's own definitions match.
  set(_pchgroup tests_${folder})
  set(_pch <QtTest>)
  # Tests carry line tables only: enough for a debugger's or a sanitizer's
  # stack trace with files and lines, at a fraction of the full debug
  # information that made most of compiling and linking them (the folder's
  # precompiled header alone was 250 MB).
  set(_debug $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)

  # On Windows every test program first takes the few POSIX calls mingw lacks.
  set(_shims)
  if(WIN32)
    set(_shims -include ${CMAKE_CURRENT_SOURCE_DIR}/windows/posix_shims.h)
  endif()
  if(_support)
    add_library(tests_${folder}_support OBJECT ${_support})
    target_link_libraries(tests_${folder}_support PUBLIC ${lib} tests_support ${ARGN} Qt6::Test)
    target_include_directories(tests_${folder}_support PRIVATE ${_incs})
    target_compile_definitions(tests_${folder}_support PRIVATE ${_defs})
    target_compile_options(tests_${folder}_support PRIVATE ${_debug} ${_shims})
    melko_share_pch(tests_${folder}_support ${_pchgroup} ${_pch})
  endif()
  foreach(t ${_tests})
    get_filename_component(n ${t} NAME_WE)
    set(target ${folder}_${n})
    list(FIND MELKO_LINUX_ONLY_TESTS ${target} _only)
    if(WIN32 AND _only GREATER -1)
      math(EXPR _why "${_only} + 1")
      list(GET MELKO_LINUX_ONLY_TESTS ${_why} _reason)
      file(APPEND ${CMAKE_BINARY_DIR}/tests/skipped.txt "${target}: ${_reason}\n")
      continue()
    endif()
    add_executable(${target} ${t})
    if(WIN32)
      file(APPEND ${CMAKE_BINARY_DIR}/tests/programs.txt "${target}\n")
    endif()
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${lib} tests_support ${ARGN} Qt6::Test)
    if(_support)
      target_link_libraries(${target} PRIVATE tests_${folder}_support)
    endif()
    target_include_directories(${target} PRIVATE ${_incs})
    target_compile_definitions(${target} PRIVATE ${_defs})
    target_compile_options(${target} PRIVATE ${_debug} ${_shims})
    melko_share_pch(${target} ${_pchgroup} ${_pch})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${MELKO_TEST_RUNTIME_DIR};LC_ALL=C.UTF-8;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/config"
      TIMEOUT 120)
    # The thread-sanitizer pass (make test-tsan) runs the programs that
    # start a thread of their own or through the program.
    if(target IN_LIST MELKO_THREADED_TESTS)
      set_property(TEST ${target} APPEND PROPERTY LABELS threads)
      add_dependencies(threaded_tests ${target})
    endif()
  endforeach()
endfunction()

function(melko_program_folder_files)
  file(GLOB _samples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/samples/*)
  set(_outs)
  foreach(f ${_samples})
    get_filename_component(n ${f} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/samples/${n}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CMAKE_BINARY_DIR}/samples/${n}
      DEPENDS ${f})
    list(APPEND _outs ${CMAKE_BINARY_DIR}/samples/${n})
  endforeach()
  file(GLOB _folder CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/program/*)
  foreach(f ${_folder})
    get_filename_component(n ${f} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${n}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CMAKE_BINARY_DIR}/${n}
      DEPENDS ${f})
    list(APPEND _outs ${CMAKE_BINARY_DIR}/${n})
  endforeach()
  add_custom_target(program_folder_files ALL DEPENDS ${_outs})
endfunction()

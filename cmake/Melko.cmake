# melko_module(name deps...): builds src/<name>/*.cpp into the static library
# melko_<name>. A folder without sources yet becomes an interface library.
function(melko_module name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  file(GLOB _cpp CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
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

# melko_tests(folder lib): every tests/<folder>/tst_*.cpp is one Qt Test
# executable linked against lib, run headless under ctest. What a test's
# file dialogs remember goes to a configuration folder of the build, never
# to the user's own.
function(melko_tests folder lib)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support_*.cpp)
  foreach(t ${_tests})
    get_filename_component(n ${t} NAME_WE)
    set(target ${folder}_${n})
    add_executable(${target} ${t} ${_support})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${lib} Qt6::Test)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    target_compile_definitions(${target} PRIVATE
      MELKO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
      MELKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      MELKO_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=/tmp/melko-xdg;LC_ALL=C.UTF-8;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/config"
      TIMEOUT 120)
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

# cmake -DEXE=... -P no_widgets.cmake: fails when EXE needs QtWidgets.
execute_process(COMMAND ldd ${EXE} OUTPUT_VARIABLE _libs RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ldd ${EXE} failed")
endif()
if(_libs MATCHES "Qt6Widgets")
  message(FATAL_ERROR "the command line links QtWidgets:\n${_libs}")
endif()

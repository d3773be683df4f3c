cmake_minimum_required(VERSION 3.25)
# Fails when a window-free program links a window library of the toolkit:
# wx's GTK libraries (core, stc, ...) or GTK 3 itself, directly or through
# another library, as ldd lists them.
#
#   cmake -DPROGRAMS=a,b -P no-window-libraries.cmake
string(REPLACE "," ";" programs "${PROGRAMS}")
list(REMOVE_ITEM programs "")
set(failed "")
foreach(program IN LISTS programs)
  execute_process(COMMAND ldd ${program} OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "ldd ${program} failed (${result}): ${errors}")
    continue()
  endif()
  string(REGEX MATCHALL "(libwx_gtk3u[^ \t\n]*|libgtk-3[^ \t\n]*|libgdk-3[^ \t\n]*)" window_libraries "${listing}")
  if(window_libraries)
    list(REMOVE_DUPLICATES window_libraries)
    list(JOIN window_libraries ", " joined)
    list(APPEND failed "${program}: ${joined}")
  else()
    message(STATUS "${program}: no window library")
  endif()
endforeach()
if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "window libraries linked by a window-free program:\n  ${failed}")
endif()

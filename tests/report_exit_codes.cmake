# Runs kestrova-report with bad options and values (exit 2), a calculation that fails (exit 1)
# and good ones (exit 0); each failure must say why in one line on standard error.
# Usage: cmake -DREPORT=<program> -P report_exit_codes.cmake
cmake_minimum_required(VERSION 3.25)

set(cases
  "2"
  "2|nosuch"
  "2|--bogus growth"
  "2|growth --lines 60"
  "2|growth --lines"
  "2|growth --header"
  "2|growth --pdf"
  "2|growth --currency ABC"
  "2|growth --csv --pdf out.pdf"
  "2|growth rate"
  "2|growth =5"
  "2|growth nosuch=1"
  "2|growth rate=5 rate=6"
  "2|growth lump=abc"
  "2|growth lump=1e3"
  "2|growth lump=$100"
  "2|growth years=-5"
  "2|mortgage compounding=Weekly"
  "1|loan principal=1 rate=0 months=0"
  "0|growth"
  "0|growth --csv --lines 58 --currency Fr"
  "0|--help"
)

foreach(entry IN LISTS cases)
  string(FIND "${entry}" "|" bar)
  set(args "")
  if(bar EQUAL -1)
    set(expected "${entry}")
  else()
    string(SUBSTRING "${entry}" 0 ${bar} expected)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${entry}" ${from} -1 rest)
    separate_arguments(args UNIX_COMMAND "${rest}")
  endif()
  execute_process(COMMAND "${REPORT}" ${args}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  if(NOT code STREQUAL expected)
    message(SEND_ERROR "kestrova-report ${args}: exit ${code}, expected ${expected}; ${err}")
  endif()
  if(expected STREQUAL "0")
    if(out STREQUAL "")
      message(SEND_ERROR "kestrova-report ${args}: nothing written")
    endif()
  elseif(NOT "${args}" STREQUAL "" AND NOT err MATCHES "^[^\n]+\n$")
    message(SEND_ERROR "kestrova-report ${args}: expected one line on standard error, got \"${err}\"")
  endif()
endforeach()

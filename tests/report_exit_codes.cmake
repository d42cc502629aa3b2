# SPDX-License-Identifier: GPL-3.0-or-later
# Runs kestrova-report with bad options and values (exit 2), a calculation that fails (exit 1)
# and good ones (exit 0); each failure must say why in one line on standard error.
# Usage: cmake -DREPORT=<program> -P report_exit_codes.cmake
cmake_minimum_required(VERSION 3.25)

# Without a runtime folder of its own Qt would warn before the tool's error line; the tool makes a
# private one in TMPDIR and removes it again.
unset(ENV{XDG_RUNTIME_DIR})
set(scratch "${CMAKE_CURRENT_BINARY_DIR}/report_exit_codes_scratch")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}/temp")
set(ENV{TMPDIR} "${scratch}/temp")

set(long_value "")
foreach(i RANGE 99)
  string(APPEND long_value "98765")
endforeach()
set(rows "")
foreach(i RANGE 1 23)
  string(APPEND rows " 0,${i}00,0,20,0,3")
endforeach()

set(cases
  "2"
  "2|nosuch"
  "2|--bogus growth"
  "2|growth --lines 60"
  "2|growth --lines"
  "2|growth --header"
  "2|growth --pdf"
  "2|growth --currency ABC"
  "2|growth --currency \""
  "2|growth --csv --pdf out.pdf"
  "2|growth rate"
  "2|growth =5"
  "2|growth nosuch=1"
  "2|growth rate=5 rate=6"
  "2|growth lump=abc"
  "2|growth lump=1e3"
  "2|growth lump=$100"
  "2|growth years=-5"
  "2|growth lump=${long_value}"
  "2|growth ${long_value}"
  "2|${long_value}"
  "2|growth --${long_value}"
  "2|mortgage compounding=Weekly"
  "2|mortgage dates="
  "2|mortgage extra=3:100,3:200"
  "2|loan months=14 extra=3:100"
  "1|loan principal=1 rate=0 months=0"
  "1|mortgage missing.umd principal=5"
  "2|loan missing.umd"
  "1|comparisons${rows}"
  "1|mortgage view=all dates=9999-01-01"
  "2|capital years=2.5"
  "1|capital rate=0"
  "0|capital capital=600 rate=20 years=1"
  "2|retirement choice=monthly"
  "1|retirement withdrawal=101"
  "0|retirement choice=fixed --csv"
  "2|compound"
  "1|compound 0,2000,5"
  "0|compound 1000,2000,5,Fund 25000,200000,20"
  "2|401k years=-1"
  "1|401k years=51"
  "0|401k balance=10000 inflation=3 --lines 58"
  "2|reconcile principal=1000 rate=6 payment=20"
  "1|reconcile principal=1000 rate=6 term=45 payment=20"
  "0|reconcile principal=100000 rate=6 term=25 payment=644.30 rows=500.00:144.30 --csv"
  "2|compare mortgage rate=6"
  "1|compare mortgage -- term=45"
  "0|compare growth rate=10 -- rate=12"
  "2|check"
  "2|bands"
  "0|growth"
  "0|growth --csv --lines 58 --currency Fr"
  "0|growth --header Plan --currency €"
  "0|loan months=5 extra=1:100"
  "0|growth --pdf out.pdf"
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
    WORKING_DIRECTORY "${scratch}")
  string(SUBSTRING "${args}" 0 80 shown)
  if(NOT code STREQUAL expected)
    message(SEND_ERROR "kestrova-report ${shown}: exit ${code}, expected ${expected}; ${err}")
  endif()
  if(expected STREQUAL "0")
    if(out STREQUAL "" AND NOT "${args}" MATCHES "--pdf")
      message(SEND_ERROR "kestrova-report ${shown}: nothing written")
    endif()
    if(NOT err STREQUAL "")
      message(SEND_ERROR "kestrova-report ${shown}: succeeded but wrote \"${err}\" on standard error")
    endif()
  elseif(NOT "${args}" STREQUAL "" AND NOT err MATCHES "^[^\n]+\n$")
    message(SEND_ERROR "kestrova-report ${shown}: expected one line on standard error, got \"${err}\"")
  endif()
  # An error line quotes at most 60 characters of the argument.
  if(err MATCHES "(98765){13}")
    message(SEND_ERROR "kestrova-report ${shown}: quotes more than 60 characters: ${err}")
  endif()
endforeach()

separate_arguments(row_args UNIX_COMMAND "${rows}")
execute_process(COMMAND "${REPORT}" comparisons ${row_args} OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT err STREQUAL "Limit is 22 entries.\n")
  message(SEND_ERROR "23 comparison rows: expected message 6, got \"${err}\"")
endif()

set(entries "")
foreach(i RANGE 1 23)
  list(APPEND entries "1000,${i}000,3")
endforeach()
execute_process(COMMAND "${REPORT}" compound ${entries} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code STREQUAL "1" OR NOT err STREQUAL "Limit is 22 entries.\n" OR NOT out STREQUAL "")
  message(SEND_ERROR "23 compound entries: expected message 6 and exit 1, got ${code} \"${err}\"")
endif()

# Standard output that cannot be written: a full device, a closed descriptor.
foreach(args "growth" "mortgage;view=all;--csv" "--help")
  execute_process(COMMAND "${REPORT}" ${args} OUTPUT_FILE /dev/full RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code STREQUAL "1" OR NOT err MATCHES "^cannot write output: [^\n]+\n$")
    message(SEND_ERROR "kestrova-report ${args} > /dev/full: exit ${code}, \"${err}\"")
  endif()
endforeach()
execute_process(COMMAND sh -c "\"$0\" growth >&-" "${REPORT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code STREQUAL "1" OR NOT err MATCHES "^cannot write output: [^\n]+\n$")
  message(SEND_ERROR "kestrova-report growth with standard output closed: exit ${code}, \"${err}\"")
endif()

# Control characters and bytes that are not UTF-8 in the header and the currency symbol (the text
# is made by printf from its escapes).
foreach(bad "--header|\\t" "--header|a\\nb" "--header|\\033[31m" "--header|\\303"
            "--currency|\\243" "--currency|\\r" "--currency|\\302\\205")
  string(REPLACE "|" ";" bad "${bad}")
  list(GET bad 0 option)
  list(GET bad 1 escapes)
  execute_process(COMMAND sh -c "\"$0\" growth \"$1\" \"$(printf \"$2\")\"" "${REPORT}" "${option}" "${escapes}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "2" OR NOT err MATCHES "^[^\n]+\n$")
    message(SEND_ERROR "kestrova-report growth ${option} ${escapes}: exit ${code}, \"${err}\"")
  endif()
endforeach()

# A failed PDF says so in one line, with no Qt warning before it, also when the runtime folder
# given is not private; no runtime folder of the tool's is left behind.
foreach(runtime "" "${scratch}")
  if(runtime STREQUAL "")
    unset(ENV{XDG_RUNTIME_DIR})
  else()
    set(ENV{XDG_RUNTIME_DIR} "${runtime}")
  endif()
  foreach(name "out" "${long_value}")
    execute_process(COMMAND "${REPORT}" growth --pdf "${scratch}/missing/${name}.pdf"
      RESULT_VARIABLE code ERROR_VARIABLE err)
    if(code STREQUAL "0" OR NOT err MATCHES "^kestrova-report: [^\n]+\n$" OR err MATCHES "(98765){13}")
      message(SEND_ERROR "kestrova-report --pdf into a missing folder (runtime \"${runtime}\"): exit ${code}, \"${err}\"")
    endif()
  endforeach()
endforeach()
file(GLOB left "${scratch}/temp/*")
if(left)
  message(SEND_ERROR "kestrova-report left ${left} behind")
endif()
file(REMOVE_RECURSE "${scratch}")

# SPDX-License-Identifier: GPL-3.0-or-later
# The exit codes of kestrova-report, row by row as the README's table gives them: 0 for output
# written, 1 for a failed calculation, an input that cannot be read or an output that cannot be
# written, 2 for a bad command line (a refused output target among them). Every failure says why
# in one line on standard error that starts with "kestrova-report: "; a success says nothing there.
# Usage: cmake -DREPORT=<program> -P report_exit_codes.cmake
cmake_minimum_required(VERSION 3.25)

# Without a runtime folder of its own Qt would warn before the tool's error line.
unset(ENV{XDG_RUNTIME_DIR})
set(scratch "${CMAKE_CURRENT_BINARY_DIR}/report_exit_codes_scratch")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}/temp")
set(ENV{TMPDIR} "${scratch}/temp")

# Inputs, and output targets that are refused: a folder, a FIFO, links to an input.
file(WRITE "${scratch}/s.ksv" "2,0,\"T\",0\r\n1,#2024-01-08#,12\r\n2,#2024-01-01#,11\r\n")
file(WRITE "${scratch}/p.csv" "Date,Close\n2024-01-02,10\n2024-01-09,11\n")
# Month first or day first: nothing in it says which.
file(WRITE "${scratch}/both.csv" "Date,Close\n1/5/2024,10\n8/5/2024,11\n")
file(READ "${scratch}/s.ksv" ksv_before)
file(READ "${scratch}/p.csv" csv_before)
foreach(folder folder.csv folder.pdf folder.xlsx folder.ksv)
  file(MAKE_DIRECTORY "${scratch}/${folder}")
endforeach()
execute_process(COMMAND mkfifo "${scratch}/pipe.pdf" "${scratch}/pipe.csv" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
file(CREATE_LINK "${scratch}/s.ksv" "${scratch}/hard.pdf")
file(CREATE_LINK "${scratch}/s.ksv" "${scratch}/soft.xlsx" SYMBOLIC)
file(CREATE_LINK "${scratch}/p.csv" "${scratch}/soft.ksv" SYMBOLIC)
file(CREATE_LINK "${scratch}/p.csv" "${scratch}/P.CSV")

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
  # Rate changes: a year outside the term, a rate of 0 or none, a year twice, keep= of another kind.
  "2|mortgage rates=1:5"
  "2|mortgage term=25 rates=26:5"
  "2|loan months=48 rates=5:7"
  "2|mortgage rates=6:0"
  "2|mortgage rates=6:-1"
  "2|mortgage rates=6"
  "2|mortgage rates=6:7,6:8"
  "2|mortgage rates=6:7 keep=term"
  "2|compare mortgage -- rates=40:5"
  "1|mortgage rate=6 rates=2:30 keep=payment"
  "1|compare mortgage rate=6 -- rates=2:30 keep=payment"
  "0|mortgage rate=6 rates=6:7.5,11:5"
  "0|loan months=48 rates=3:12 keep=payment --csv"
  "0|compare mortgage rate=6 -- rates=6:7.5"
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
  "0|odds growth years=10 paths=500 target=30000"
  "0|odds retirement choice=fixed withdrawal=3000 years=25 paths=500 --csv"
  "0|odds 401k paths=200 seed=7 volatility=0"
  "2|odds"
  "2|odds capital"
  "2|odds growth paths=0"
  "2|odds growth paths=1000001"
  "2|odds growth paths=2.5"
  "2|odds growth seed=-1"
  "2|odds growth volatility=abc"
  "2|odds growth volatility=-1"
  "2|odds growth years=10 colour=red"
  "2|odds retirement target=100"
  "2|odds retirement choice=monthly"
  "2|odds growth history=${scratch}/s.ksv"
  "1|odds growth history=${scratch}/missing.ksv"
  "1|odds 401k years=51"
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
  "0|growth --pdf out.pdf --paper letter"
  "0|mortgage --paper a4 --pdf out.pdf"
  "0|--help"
  "0|--version"
  # A name=value or an option given twice.
  "2|growth --lines 53 --lines 58"
  "2|growth --header A --header B"
  "2|growth --currency Fr --currency EU"
  "2|growth --pdf a.pdf --pdf b.pdf"
  "2|growth --pdf out.pdf --paper a4 --paper letter"
  "2|growth --csv --csv"
  "2|growth --xlsx a.xlsx --xlsx b.xlsx"
  "2|trend s.ksv --sort --sort"
  "2|import p.csv --ksv a.ksv --ksv b.ksv"
  "2|import p.csv dates=mdy dates=dmy"
  # A value out of its rule; dates that read two ways without dates=.
  "2|import p.csv dates=dym"
  "2|import p.csv column="
  "2|import both.csv"
  "1|import p.csv column=Volume"
  "0|import both.csv dates=dmy"
  # Options that do not go together, or without their value.
  "2|growth --paper letter"
  "2|growth --csv --paper a4"
  "2|growth --pdf out.pdf --paper A4"
  "2|growth --pdf out.pdf --paper legal"
  "2|growth --pdf out.pdf --paper"
  "2|growth --ksv out.ksv"
  "2|import p.csv --ksv out.ksv --csv"
  "2|import p.csv --ksv"
  # Refused output targets: the wrong extension, no regular file, an input file.
  "2|growth --pdf out.txt"
  "2|growth --xlsx out.csv"
  "2|import p.csv --ksv out.csv"
  "2|growth --csv folder.csv"
  "2|growth --csv pipe.csv"
  "2|growth --pdf folder.pdf"
  "2|growth --pdf pipe.pdf"
  "2|growth --xlsx folder.xlsx"
  "2|import p.csv --ksv folder.ksv"
  "2|trend s.ksv --pdf hard.pdf"
  "2|trend s.ksv --xlsx soft.xlsx"
  "2|import p.csv --ksv soft.ksv"
  "2|trend P.CSV --csv p.csv"
  # Inputs that cannot be read, outputs that cannot be written.
  "1|trend missing.ksv"
  "1|trend folder.csv"
  "1|import missing.csv"
  "1|growth --csv missing/out.csv"
  "1|growth --pdf missing/out.pdf"
  "1|growth --xlsx missing/out.xlsx"
  "1|import p.csv --ksv missing/out.ksv"
  "0|import p.csv --ksv out.ksv"
  "0|trend s.ksv --xlsx out.xlsx"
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
    if(out STREQUAL "" AND NOT "${args}" MATCHES "--pdf|--ksv|--xlsx")
      message(SEND_ERROR "kestrova-report ${shown}: nothing written")
    endif()
    if(NOT err STREQUAL "")
      message(SEND_ERROR "kestrova-report ${shown}: succeeded but wrote \"${err}\" on standard error")
    endif()
  elseif(NOT err MATCHES "^kestrova-report: [^\n]+\n$")
    message(SEND_ERROR "kestrova-report ${shown}: expected one line \"kestrova-report: ...\" on standard error, got \"${err}\"")
  endif()
  # An error line quotes at most 60 characters of the argument.
  if(err MATCHES "(98765){13}")
    message(SEND_ERROR "kestrova-report ${shown}: quotes more than 60 characters: ${err}")
  endif()
endforeach()

# What was refused stays as it was.
file(READ "${scratch}/s.ksv" ksv_after)
file(READ "${scratch}/p.csv" csv_after)
execute_process(COMMAND test -p "${scratch}/pipe.pdf" RESULT_VARIABLE pipe_kept)
if(NOT ksv_after STREQUAL ksv_before OR NOT csv_after STREQUAL csv_before OR NOT pipe_kept EQUAL 0 OR
   NOT IS_DIRECTORY "${scratch}/folder.ksv" OR NOT IS_SYMLINK "${scratch}/soft.ksv")
  message(SEND_ERROR "a refused output changed its target or an input")
endif()
execute_process(COMMAND "${REPORT}" --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "^kestrova-report [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(SEND_ERROR "--version printed \"${version}\"")
endif()

separate_arguments(row_args UNIX_COMMAND "${rows}")
execute_process(COMMAND "${REPORT}" comparisons ${row_args} OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT err STREQUAL "kestrova-report: Limit is 22 entries.\n")
  message(SEND_ERROR "23 comparison rows: expected message 6, got \"${err}\"")
endif()

set(entries "")
foreach(i RANGE 1 23)
  list(APPEND entries "1000,${i}000,3")
endforeach()
execute_process(COMMAND "${REPORT}" compound ${entries} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code STREQUAL "1" OR NOT err STREQUAL "kestrova-report: Limit is 22 entries.\n" OR NOT out STREQUAL "")
  message(SEND_ERROR "23 compound entries: expected message 6 and exit 1, got ${code} \"${err}\"")
endif()

# Standard output that cannot be written: a full device, a closed descriptor.
foreach(args "growth" "mortgage;view=all;--csv" "--help")
  execute_process(COMMAND "${REPORT}" ${args} OUTPUT_FILE /dev/full RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code STREQUAL "1" OR NOT err STREQUAL "kestrova-report: cannot write output: No space left on device\n")
    message(SEND_ERROR "kestrova-report ${args} > /dev/full: exit ${code}, \"${err}\"")
  endif()
endforeach()
execute_process(COMMAND sh -c "\"$0\" growth >&-" "${REPORT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code STREQUAL "1" OR NOT err MATCHES "^kestrova-report: cannot write output: [^\n]+\n$")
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
# given is not private; the tool leaves nothing of its own in TMPDIR (Qt's own runtime folder,
# runtime-USER, is made there when no private one is given, once for every Qt program).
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
list(FILTER left EXCLUDE REGEX "/runtime-[^/]+$")
if(left)
  message(SEND_ERROR "kestrova-report left ${left} behind")
endif()
file(REMOVE_RECURSE "${scratch}")

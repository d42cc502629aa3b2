# SPDX-License-Identifier: GPL-3.0-or-later
# kestrova-report --pdf: a target that is no regular file is refused (exit 2) and left as it was;
# a regular file gets the PDF, on the locale's paper or the one --paper names; a write that fails
# (no room for files) exits 1 and keeps the old file.
# Usage: cmake -DREPORT=<program> -DWORK=<empty folder> -P report_pdf_target.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/folder")
execute_process(COMMAND mkfifo "${WORK}/pipe" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()

function(run_report expected target)
  execute_process(COMMAND ${ARGN} "${REPORT}" growth annual=1000 rate=5 years=3 --pdf "${target}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT code STREQUAL expected)
    message(SEND_ERROR "--pdf ${target}: exit ${code}, expected ${expected}; ${err}")
  endif()
  if(NOT expected STREQUAL "0" AND NOT err MATCHES "^kestrova-report: [^\n]+\n$")
    message(SEND_ERROR "--pdf ${target}: expected one line on standard error, got \"${err}\"")
  endif()
  set(error "${err}" PARENT_SCOPE)
endfunction()

run_report(2 "${WORK}/pipe")
execute_process(COMMAND test -p "${WORK}/pipe" RESULT_VARIABLE still)
if(NOT still EQUAL 0)
  message(SEND_ERROR "the FIFO was replaced")
endif()
run_report(2 "${WORK}/folder")
if(NOT IS_DIRECTORY "${WORK}/folder")
  message(SEND_ERROR "the folder was replaced")
endif()

run_report(0 "${WORK}/out.pdf")
file(READ "${WORK}/out.pdf" head LIMIT 5 HEX)
if(NOT head STREQUAL "255044462d")
  message(SEND_ERROR "out.pdf is no PDF: \"${head}\"")
endif()

# The paper: the locale's (A4 in Germany and in the C locale, US Letter in the United States)
# unless --paper names one.
foreach(row "C||595 842" "de_DE.UTF-8||595 842" "en_US.UTF-8||612 792" "de_DE.UTF-8|letter|612 792"
            "en_US.UTF-8|a4|595 842")
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 locale)
  list(GET fields 1 paper)
  list(GET fields 2 size)
  set(extra "")
  if(paper)
    set(extra --paper ${paper})
  endif()
  file(REMOVE "${WORK}/paper.pdf")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} LANG=${locale}
      "${REPORT}" growth annual=1000 rate=5 years=3 --pdf "${WORK}/paper.pdf" ${extra}
    RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 60)
  file(STRINGS "${WORK}/paper.pdf" box REGEX "/MediaBox" LIMIT_COUNT 1)
  string(REGEX REPLACE "\\.0+" "" box "${box}")
  if(NOT code EQUAL 0 OR NOT box MATCHES "MediaBox \\[0 0 ${size}\\]")
    message(SEND_ERROR "${locale} ${paper}: exit ${code}, ${box}, expected ${size}; ${err}")
  endif()
endforeach()
file(REMOVE "${WORK}/paper.pdf")

# A file-size limit of zero fails the write as a full disk does: the tool ignores SIGXFSZ itself,
# so the limit does not end it without a word.
file(WRITE "${WORK}/old.pdf" "old bytes")
find_program(PRLIMIT prlimit)
if(PRLIMIT)
  run_report(1 "${WORK}/old.pdf" "${PRLIMIT}" --fsize=0)
  if(NOT error MATCHES "^kestrova-report: cannot write \"[^\n]*\": File too large\n$")
    message(SEND_ERROR "the failed write does not say why: ${error}")
  endif()
  execute_process(COMMAND "${PRLIMIT}" --fsize=0 "${REPORT}" growth OUTPUT_FILE "${WORK}/old.txt"
    RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code STREQUAL "1" OR NOT err STREQUAL "kestrova-report: cannot write output: File too large\n")
    message(SEND_ERROR "standard output past the file-size limit: exit ${code}, \"${err}\"")
  endif()
  file(REMOVE "${WORK}/old.txt")
  file(READ "${WORK}/old.pdf" kept)
  if(NOT kept STREQUAL "old bytes")
    message(SEND_ERROR "the failed write changed old.pdf: \"${kept}\"")
  endif()
endif()
file(GLOB left "${WORK}/*")
list(LENGTH left count)
if(NOT count EQUAL 4)
  message(SEND_ERROR "files left behind: ${left}")
endif()
file(REMOVE_RECURSE "${WORK}")

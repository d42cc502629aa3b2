# SPDX-License-Identifier: GPL-3.0-or-later
# kestrova-report's file outputs: --csv FILE.csv, --xlsx FILE and the price import.
# Usage: cmake -DREPORT=<program> -DWORK=<folder> -DSAMPLE=<Sample.ksv> -P report_files.cmake
cmake_minimum_required(VERSION 3.25)

unset(ENV{XDG_RUNTIME_DIR})
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/temp")
set(ENV{TMPDIR} "${WORK}/temp")

function(run expected)
  execute_process(COMMAND "${REPORT}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY "${WORK}")
  if(NOT code STREQUAL expected)
    message(SEND_ERROR "kestrova-report ${ARGN}: exit ${code}, expected ${expected}; ${err}")
  endif()
  if(NOT expected STREQUAL "0" AND NOT err MATCHES "^[^\n]+\n$")
    message(SEND_ERROR "kestrova-report ${ARGN}: expected one line on standard error, got \"${err}\"")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(growth growth annual=1000 rate=20 years=3)
run(0 ${growth} --csv)
set(to_stdout "${out}")
run(0 ${growth} --csv table.csv)
file(READ "${WORK}/table.csv" written)
if(NOT written STREQUAL to_stdout OR NOT out STREQUAL "")
  message(SEND_ERROR "--csv table.csv wrote \"${written}\", standard output \"${to_stdout}\"")
endif()

run(0 mortgage principal=100000 rate=6.125 term=25 --xlsx loan.xlsx)
file(READ "${WORK}/loan.xlsx" head LIMIT 2 HEX)
if(NOT head STREQUAL "504b")
  message(SEND_ERROR "--xlsx loan.xlsx: not a workbook")
endif()
execute_process(COMMAND unzip -p "${WORK}/loan.xlsx" xl/worksheets/sheet2.xml OUTPUT_VARIABLE inputs)
if(NOT inputs MATCHES "<f>PMT\\(C7,C6,-B1\\)\\*B8</f>")
  message(SEND_ERROR "--xlsx loan.xlsx: no live payment on the inputs sheet: ${inputs}")
endif()
execute_process(COMMAND unzip -p "${WORK}/loan.xlsx" xl/worksheets/sheet1.xml OUTPUT_VARIABLE rows)
if(NOT rows MATCHES "state=\"frozen\"")
  message(SEND_ERROR "--xlsx loan.xlsx: the heading row is not frozen")
endif()

run(2 ${growth} --csv --xlsx both.xlsx)
run(2 ${growth} --xlsx)
run(1 ${growth} --xlsx missing/folder.xlsx)

# The spreadsheet needs nothing but its target's folder: with TMPDIR unwritable (immutable where
# the file system allows it, else read-only for a user other than root) it is saved as well, and
# nothing is left in either folder.
file(MAKE_DIRECTORY "${WORK}/locked")
set(ENV{TMPDIR} "${WORK}/locked")
execute_process(COMMAND chattr +i "${WORK}/locked" RESULT_VARIABLE immutable OUTPUT_QUIET ERROR_QUIET)
if(NOT immutable EQUAL 0)
  execute_process(COMMAND chmod 0555 "${WORK}/locked")
endif()
file(REMOVE "${WORK}/loan.xlsx")
run(0 mortgage principal=100000 rate=6.125 term=25 --xlsx loan.xlsx)
if(immutable EQUAL 0)
  execute_process(COMMAND chattr -i "${WORK}/locked")
endif()
execute_process(COMMAND chmod 0755 "${WORK}/locked")
set(ENV{TMPDIR} "${WORK}/temp")
file(GLOB in_tmpdir "${WORK}/locked/*")
file(GLOB beside "${WORK}/.*")
if(NOT EXISTS "${WORK}/loan.xlsx" OR in_tmpdir OR beside)
  message(SEND_ERROR "--xlsx with TMPDIR unwritable: loan.xlsx saved? left: ${in_tmpdir} ${beside}")
endif()

# A disk that fills up part-way: each output says "No space left on device" and keeps the old file,
# with nothing left beside it (an 8 KB file system of a mount namespace of its own, where allowed).
find_program(UNSHARE unshare)
file(MAKE_DIRECTORY "${WORK}/small")
set(script [=[
mount -t tmpfs -o size=8k tmpfs "$1" || exit 77
cd "$1" || exit 1
for output in "--csv out.csv" "--xlsx out.xlsx" "--pdf out.pdf"; do
  set -- $output
  echo old > "$2"
  "$0" mortgage view=all "$1" "$2" 2> ../error.txt; code=$?
  printf '%s %s %s|' "$code" "$(cat ../error.txt)" "$(cat "$2")"
  rm -f "$2"
done
printf 'Date,Close\n2024-01-02,10\n' > p.csv
echo old > out.ksv
"$0" import p.csv --ksv out.ksv 2> ../error.txt; code=$?
printf '%s %s %s|' "$code" "$(cat ../error.txt)" "$(cat out.ksv)"
rm -f ../error.txt out.ksv p.csv
ls -A
]=])
if(UNSHARE)
  execute_process(COMMAND "${UNSHARE}" -m sh -c "${script}" "${REPORT}" "${WORK}/small"
    RESULT_VARIABLE code OUTPUT_VARIABLE full ERROR_QUIET)
  if(NOT code EQUAL 77)
    set(expected "")
    foreach(target out.csv out.xlsx out.pdf out.ksv)
      string(APPEND expected "1 kestrova-report: cannot write \"${target}\": No space left on device old|")
    endforeach()
    if(NOT full STREQUAL expected)
      message(SEND_ERROR "a full disk: \"${full}\"")
    endif()
  endif()
endif()

# File names are bytes: a name that is not UTF-8 is read and written as it is given.
execute_process(COMMAND sh -c "cp \"$1\" \"$(printf 'Pr\\352t.ksv')\"" sh "${SAMPLE}" WORKING_DIRECTORY "${WORK}")
foreach(output "--pdf|pdf" "--csv|csv" "--xlsx|xlsx")
  string(REPLACE "|" ";" output "${output}")
  list(GET output 0 option)
  list(GET output 1 extension)
  execute_process(COMMAND sh -c "\"$1\" trend \"$(printf 'Pr\\352t.ksv')\" $2 \"$(printf 'Pr\\352t.')$3\" && test -s \"$(printf 'Pr\\352t.')$3\""
                  sh "${REPORT}" "${option}" "${extension}"
    RESULT_VARIABLE code ERROR_VARIABLE err WORKING_DIRECTORY "${WORK}")
  if(NOT code EQUAL 0 OR NOT err STREQUAL "")
    message(SEND_ERROR "trend Pr\\352t.ksv ${option} Pr\\352t.${extension}: exit ${code}, \"${err}\"")
  endif()
endforeach()
execute_process(COMMAND sh -c "printf 'Date,Close\\n2024-01-02,10\\n' > \"$(printf 'Pr\\352t.csv')\" && \"$1\" import \"$(printf 'Pr\\352t.csv')\" --ksv \"$(printf '\\352.ksv')\" && cat \"$(printf '\\352.ksv')\""
                sh "${REPORT}" OUTPUT_VARIABLE imported RESULT_VARIABLE code ERROR_VARIABLE err WORKING_DIRECTORY "${WORK}")
# The title is the name read as Windows-1252, in UTF-8.
if(NOT code EQUAL 0 OR NOT imported MATCHES "^1,0,\"Prêt\",0")
  message(SEND_ERROR "import of a name that is not UTF-8: exit ${code}, \"${err}\", wrote \"${imported}\"")
endif()
file(GLOB written "${WORK}/Pr*t.*")
file(GLOB replaced "${WORK}/Pr�t.*")
list(LENGTH written names)
if(NOT names EQUAL 4 OR replaced)
  message(SEND_ERROR "other names than the ones given were written: ${written}")
endif()

file(WRITE "${WORK}/ACME prices.csv" "Date,Close\n2024-01-02,10\n2024-01-05,11\n2024-01-08,12\n")
file(WRITE "${WORK}/bad.csv" "Date,Close\n2024-01-02,10\n2024-01-03,ten\n")
run(0 import "ACME prices.csv")
if(NOT out MATCHES "ACME prices" OR NOT out MATCHES "12\\.00")
  message(SEND_ERROR "import: the printout lacks the title or the newest value: ${out}")
endif()
run(0 import "ACME prices.csv" --csv)
if(NOT out STREQUAL "record,date,value\n1,2024-01-08,12\n2,2024-01-05,11\n")
  message(SEND_ERROR "import --csv: the records as CSV, not \"${out}\"")
endif()
run(0 import "ACME prices.csv" --ksv acme.ksv)
file(READ "${WORK}/acme.ksv" ksv HEX)
string(HEX "2,0,\"ACME prices\",0\r\n1,#2024-01-08#,12\r\n2,#2024-01-05#,11\r\n" expected_ksv)
if(NOT ksv STREQUAL expected_ksv)
  message(SEND_ERROR "import --ksv wrote \"${ksv}\"")
endif()
run(1 import bad.csv)
if(NOT err MATCHES "Line 3: the price \"ten\" is not a number")
  message(SEND_ERROR "import bad.csv: ${err}")
endif()
run(1 import none.csv)
run(2 import)
run(2 import "ACME prices.csv" --ksv)

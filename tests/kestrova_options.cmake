# SPDX-License-Identifier: GPL-3.0-or-later
# kestrova's own options: --help and --version print and end without a display, where opening a
# window would fail; an unknown option is refused in one line, Qt's own options are not.
# Usage: cmake -DKESTROVA=<program> -DVERSION=<version> -P kestrova_options.cmake
cmake_minimum_required(VERSION 3.25)

unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(ENV{QT_QPA_PLATFORM} xcb)
set(scratch "${CMAKE_CURRENT_BINARY_DIR}/kestrova_options_scratch")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
# Nothing may be made in the home folder by a run that only prints.
set(ENV{HOME} "${scratch}")
set(ENV{XDG_CONFIG_HOME} "${scratch}/.config")

set(failures "")
function(expect code out_pattern err_pattern)
  execute_process(COMMAND ${KESTROVA} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 20)
  if(NOT rc STREQUAL "${code}" OR NOT out MATCHES "${out_pattern}" OR NOT err MATCHES "${err_pattern}")
    set(failures "${failures}kestrova ${ARGN}: exit ${rc} (wanted ${code})\n  out: ${out}\n  err: ${err}\n"
      PARENT_SCOPE)
  endif()
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
expect(0 "^Usage: kestrova \\[FILE\\.\\.\\.\\]\n.*--version" "^$" --help)
expect(0 "^Usage: kestrova " "^$" -h)
expect(0 "^kestrova ${version}\n" "^$" --version)
expect(0 "^kestrova ${version}\n" "^$" -v)
# Help wins over anything else on the line, also an option it does not know.
expect(0 "^Usage: kestrova " "^$" nosuch.ksv --bogus --help)

# These go as far as Qt, which needs a platform: one without a display.
set(ENV{QT_QPA_PLATFORM} offscreen)
expect(2 "^$" "kestrova: unknown option '--bogus'\nTry 'kestrova --help'\\.\n$" --bogus)
expect(2 "^$" "kestrova: unknown option '-x'\n" -platform offscreen -x)

file(GLOB made "${scratch}/*" "${scratch}/.*")
if(made)
  set(failures "${failures}files were made in the home folder: ${made}\n")
endif()

# Help that cannot be written is a failure, not a silent success.
execute_process(COMMAND ${KESTROVA} --help RESULT_VARIABLE rc OUTPUT_FILE /dev/full ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot write")
  set(failures "${failures}kestrova --help into a full disk: exit ${rc}, ${err}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()

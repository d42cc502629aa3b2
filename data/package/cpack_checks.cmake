# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it packs: a Debian package is made from a Release build only.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_KESTROVA_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "The package is made from a Release build (this one is "
    "\"${CPACK_KESTROVA_BUILD_TYPE}\"): scripts/package builds one and packs it.")
endif()

# Reads config/app.json (shared with the interface build) into C++ constants.
set(QUORIX_APP_JSON ${CMAKE_SOURCE_DIR}/config/app.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORIX_APP_JSON})
file(READ ${QUORIX_APP_JSON} _app)

# Escapes a value for a C++ narrow string literal (the file is UTF-8, so are the literals).
function(quorix_cxx_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

foreach(key productName version identifier description scheme schemeHost cspPageOnlyConnect)
  string(JSON _v GET "${_app}" ${key})
  quorix_cxx_literal(QUORIX_CFG_${key} "${_v}")
endforeach()
foreach(key label url title width height minWidth minHeight)
  string(JSON _v GET "${_app}" window ${key})
  set(QUORIX_CFG_window_${key} "${_v}")
endforeach()
foreach(key label url title)
  quorix_cxx_literal(QUORIX_CFG_window_${key} "${QUORIX_CFG_window_${key}}")
endforeach()

# The header's policy: every directive, without the page-only connect entries.
string(JSON _n LENGTH "${_app}" csp)
math(EXPR _last "${_n} - 1")
set(_policy "")
foreach(i RANGE ${_last})
  string(JSON _dir GET "${_app}" csp ${i} 0)
  string(JSON _src GET "${_app}" csp ${i} 1)
  if(_policy)
    string(APPEND _policy "; ")
  endif()
  string(APPEND _policy "${_dir} ${_src}")
endforeach()
quorix_cxx_literal(QUORIX_CFG_csp "${_policy}")

string(JSON _v GET "${_app}" links whatsappPrefix)
quorix_cxx_literal(QUORIX_CFG_whatsappPrefix "${_v}")
string(JSON _v GET "${_app}" links publisherPrefixes 0)
quorix_cxx_literal(QUORIX_CFG_publisherPrefix0 "${_v}")
string(JSON _v GET "${_app}" links publisherPrefixes 1)
quorix_cxx_literal(QUORIX_CFG_publisherPrefix1 "${_v}")

configure_file(${CMAKE_SOURCE_DIR}/host/core/app_config.hpp.in
               ${CMAKE_BINARY_DIR}/generated/quorix/app_config.hpp @ONLY)

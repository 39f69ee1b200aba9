# The include check against a small tree with faults planted in it: it must name each faulty
# file, leave the sound ones alone, and fail.
# Usage: cmake -DCHECKER=<CheckFloors.cmake> -DWORK=<scratch folder> -P planted_violations.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
function(plant path text)
  file(WRITE ${WORK}/tree/${path} "${text}\n")
endfunction()

file(WRITE ${WORK}/table.cmake
     "set(QUORIX_FLOORS \"host/core=core,quorix;lan/http=http,core,quorix;lan/state=state,core,quorix;lan/api=api,http,state,core,quorix\")\n")

# Sound: own floor, floors below, the generated config, system headers; outside floors, anything
# written with its folder.
plant(lan/state/sound.cpp "#include \"state/store.hpp\"\n#include \"core/utf8.hpp\"\n#include \"quorix/app_config.hpp\"\n#include <vector>\n#include <boost/json.hpp>")
plant(lan/api/sound.hpp "#pragma once\n#include \"http/request.hpp\"\n#include \"state/store.hpp\"")
plant(tests/cpp/free.cpp "#include \"api/handlers.hpp\"\n#include \"support/harness.hpp\"")
# Faulty.
plant(lan/state/climbs.hpp "#pragma once\n#include \"api/handlers.hpp\"")
plant(lan/http/sideways.cpp "#include \"http/request.hpp\"\n#include \"state/store.hpp\"")
plant(lan/state/angled.cpp "#include <api/handlers.hpp>")
plant(lan/api/escapes.cpp "#include \"../server/runtime.hpp\"")
plant(lan/api/dotted.cpp "#include \"./handlers.hpp\"")
plant(lan/http/bare.cpp "#include \"request.hpp\"")
plant(tests/cpp/bare.cpp "#include \"harness.hpp\"")
plant(host/core/unknown.cpp "#include \"gtk/window.hpp\"")
plant(host/core/indented.cpp "  #  include   \"api/handlers.hpp\"")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/tree -DTABLE=${WORK}/table.cmake -DSCANNED=lan\;host\;tests/cpp
          -P ${CHECKER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")

set(expected
    "lan/state/climbs.hpp: #include \"api/handlers.hpp\" climbs: lan/state may include only state, core, quorix"
    "lan/http/sideways.cpp: #include \"state/store.hpp\" climbs: lan/http may include only http, core, quorix"
    "lan/state/angled.cpp: #include <api/handlers.hpp> climbs"
    "lan/api/escapes.cpp: #include \"../server/runtime.hpp\" reaches out with a relative path"
    "lan/api/dotted.cpp: #include \"./handlers.hpp\" reaches out with a relative path"
    "lan/http/bare.cpp: #include \"request.hpp\" is written without its folder"
    "tests/cpp/bare.cpp: #include \"harness.hpp\" is written without its folder"
    "host/core/unknown.cpp: #include \"gtk/window.hpp\" names no floor"
    "host/core/indented.cpp: #include \"api/handlers.hpp\" climbs")
set(problems "")
foreach(line IN LISTS expected)
  string(FIND "${report}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND problems "  missed: ${line}\n")
  endif()
endforeach()
foreach(sound lan/state/sound.cpp lan/api/sound.hpp tests/cpp/free.cpp "lan/http/sideways.cpp: #include \"http/")
  string(FIND "${report}" "${sound}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "  wrongly flagged: ${sound}\n")
  endif()
endforeach()
if(status EQUAL 0)
  string(APPEND problems "  the check passed\n")
endif()
if(problems)
  message(FATAL_ERROR "The include check let planted faults through:\n${problems}Its report:\n${report}")
endif()
message("Every planted fault named, nothing sound flagged")

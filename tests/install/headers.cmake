# Each public header on its own: it compiles alone with nothing but include/ on the path, and
# includes only standard C++ headers and other headers of include/lintel/.
# Usage: cmake -DSOURCE_DIR=... -DCXX=... -DWORK_DIR=... -P headers.cmake
set(STANDARD_HEADERS
    algorithm any array atomic bit bitset cassert cctype cerrno charconv chrono cinttypes
    climits cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime deque exception
    filesystem functional initializer_list iomanip ios iosfwd iostream istream iterator limits
    list map memory mutex new numeric optional ostream queue ranges ratio set source_location
    span sstream stdexcept stop_token string string_view system_error thread tuple type_traits
    typeinfo unordered_map unordered_set utility variant vector version)
file(GLOB headers RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/lintel/*.h)
if(NOT headers)
  message(FATAL_ERROR "no public headers under ${SOURCE_DIR}/include/lintel")
endif()
file(MAKE_DIRECTORY ${WORK_DIR})
set(failed "")
foreach(header ${headers})
  file(STRINGS ${SOURCE_DIR}/include/${header} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "<([^>]+)>")
      list(FIND STANDARD_HEADERS "${CMAKE_MATCH_1}" found)
      if(found EQUAL -1)
        list(APPEND failed "${header}: <${CMAKE_MATCH_1}> is not a standard C++ header")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      if(NOT CMAKE_MATCH_1 MATCHES "^lintel/[^/]+\\.h$" OR NOT EXISTS ${SOURCE_DIR}/include/${CMAKE_MATCH_1})
        list(APPEND failed "${header}: \"${CMAKE_MATCH_1}\" is not a header of include/lintel/")
      endif()
    endif()
  endforeach()
  string(MAKE_C_IDENTIFIER ${header} name)
  set(unit ${WORK_DIR}/${name}.cpp)
  file(WRITE ${unit} "#include \"${header}\"\n#include \"${header}\"\n")
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Wconversion
            -Werror -I${SOURCE_DIR}/include ${unit}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    list(APPEND failed "${header} does not compile alone:\n${errors}")
  endif()
endforeach()
if(failed)
  string(REPLACE ";" "\n" failed "${failed}")
  message(FATAL_ERROR "${failed}")
endif()
list(LENGTH headers count)
message(STATUS "public headers: ${count} compile alone and include only the standard library")

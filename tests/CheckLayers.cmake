# Checks the layering of src/ and of the test folders: every #include
# "folder/..." (or <folder/...>, or a path relative to the file) of a file
# under src/<folder>/ or tests/<folder>/, and every kem_ library a build file
# there links, points at its own folder or at one before it in ORDER (the
# folders of src/ from the bottom up, separated by commas). A path is read
# as the file it reaches, "low/../high/x.h" as "high/x.h". A suite includes
# no fixture of another test folder (tests/common/ holds the shared ones).
# The shared fixtures are cut by floor too: each library of
# tests/common/CMakeLists.txt names its floor (the target property
# KEM_TEST_FLOOR, a folder of ORDER), each file there belongs to one of
# them and includes only what a file of that floor may, and a library there
# links none of a floor above its own. A file of a test folder, shared or
# not, includes a shared fixture (by its bare name or a path) only of its
# own floor or one below; "Name.h" is the file beside the including one
# when there is one, else tests/common/'s.
# Every folder of src/ is in ORDER, and every folder ORDER names exists; a
# folder of tests/ that ORDER does not name (this check's fixture) is not
# checked.
# A folder's shared state, <folder>::State() (and storage's folders,
# storage::Folders()), is written only inside that folder: a file of another
# folder reads it, and changes it through a function of the owning folder.
# Every fault found is reported, not only the first.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" order "${ORDER}")
set(faults)

file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE}/src ${SOURCE}/src/*)
set(folders)
foreach(e IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE}/src/${e})
    list(APPEND folders ${e})
    if(NOT e IN_LIST order)
      list(APPEND faults "src/${e}/ is not in the folder order")
    endif()
  endif()
endforeach()
foreach(f IN LISTS order)
  if(NOT f IN_LIST folders)
    list(APPEND faults "the folder order names ${f}, which src/ does not hold")
  endif()
endforeach()

# The folder a path under src/ belongs to; its rank in the order (-1 when
# the folder is none of ours).
macro(rank_of path out_folder out_rank)
  string(REGEX REPLACE "/.*" "" ${out_folder} "${path}")
  list(FIND order "${${out_folder}}" ${out_rank})
endmacro()

# An include is read in quotes or angle brackets. The path it reaches, from
# the top of the tree: one relative to the file ("../folder/...") from the
# file's folder, any other from src/ (where the libraries' headers are
# found); either normalised, so no "x/../" hides the folder reached.
function(reached_path file included out)
  if(included MATCHES "^\\.\\.?/")
    get_filename_component(here "${file}" DIRECTORY)
    cmake_path(SET path NORMALIZE "${here}/${included}")
  else()
    cmake_path(SET path NORMALIZE "src/${included}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The shared fixtures: the floor of each library of tests/common/ and the
# library each file there belongs to (floor_of_<library>, holder_of_<file>),
# and the faults of the build file that says so.
set(common_libraries)
set(common_build tests/common/CMakeLists.txt)
if(EXISTS ${SOURCE}/${common_build})
  file(READ ${SOURCE}/${common_build} text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "(add_library|target_sources|set_target_properties)\\([^)]*\\)" calls "${text}")
  foreach(c IN LISTS calls)
    string(REGEX REPLACE "^([a-z_]+)\\((.*)\\)$" "\\1" command "${c}")
    string(REGEX REPLACE "^([a-z_]+)\\((.*)\\)$" "\\2" arguments "${c}")
    string(REGEX MATCHALL "[^ \t\r\n]+" words "${arguments}")
    list(POP_FRONT words target)
    if(command STREQUAL "set_target_properties")
      list(FIND words KEM_TEST_FLOOR at)
      if(at GREATER_EQUAL 0)
        math(EXPR at "${at} + 1")
        list(GET words ${at} floor)
        list(FIND words PROPERTIES last)
        list(SUBLIST words 0 ${last} more)
        foreach(t IN LISTS target more)
          set(floor_of_${t} ${floor})
          if(NOT floor IN_LIST order)
            list(APPEND faults "${common_build}: ${t} stands on ${floor}, which is no folder of the order")
          endif()
        endforeach()
      endif()
      continue()
    endif()
    if(command STREQUAL "add_library")
      list(APPEND common_libraries ${target})
    endif()
    foreach(w IN LISTS words)
      if(w MATCHES "\\.(h|cpp)$")
        if(DEFINED holder_of_${w} AND NOT holder_of_${w} STREQUAL target)
          list(APPEND faults "tests/common/${w} belongs to both ${holder_of_${w}} and ${target}: a file is one floor's")
        endif()
        set(holder_of_${w} ${target})
      endif()
    endforeach()
  endforeach()
  foreach(lib IN LISTS common_libraries)
    if(NOT DEFINED floor_of_${lib})
      list(APPEND faults "${common_build}: ${lib} names no floor (its KEM_TEST_FLOOR)")
    endif()
  endforeach()
endif()

# The includes of one file of src/<from>/ or tests/<from>/ that reach a
# folder of src/ above <from> (a window header (frm*.h) of a folder above
# named as such: a lower folder reaches that window through an interface
# the window implements, or opens it by name; a test that needs it lives in
# that folder's tests), or, from a test, a fixture of another test folder
# or a shared fixture of a floor above <from>. For a file of tests/common/,
# <from> is the floor of holder, the library it belongs to.
function(check_includes file from)
  set(holder "")
  if(ARGC GREATER 2)
    set(holder "${ARGV2}")
  endif()
  if(holder)
    set(above "lies above ${from}, the floor of ${holder}, which holds it")
  endif()
  list(FIND order "${from}" from_rank)
  string(REGEX REPLACE "^tests/([^/]+)/.*" "\\1" own "${file}")
  get_filename_component(here "${file}" DIRECTORY)
  file(STRINGS ${SOURCE}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*/")
  if(file MATCHES "^tests/")
    file(STRINGS ${SOURCE}/${file} bare REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]*\"")
    list(APPEND lines ${bare})
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
    if(included MATCHES "/")
      reached_path("${file}" "${included}" reached)
    elseif(EXISTS ${SOURCE}/${here}/${included})
      set(reached "${here}/${included}")
    elseif(EXISTS ${SOURCE}/tests/common/${included})
      set(reached "tests/common/${included}")
    else()
      continue()
    endif()
    set(shared "")
    if(reached MATCHES "^tests/common/([^/]+)$")
      set(shared "${CMAKE_MATCH_1}")
    endif()
    if(shared AND DEFINED holder_of_${shared})
      set(to_holder "${holder_of_${shared}}")
      set(to "${floor_of_${to_holder}}")
      list(FIND order "${to}" to_rank)
      if(to_rank GREATER from_rank)
        set(fault "${file} includes \"${included}\", a shared fixture of ${to} (${to_holder}): ${to}")
        if(holder)
          list(APPEND faults "${fault} ${above}")
        else()
          list(APPEND faults "${fault} lies above ${from}, and a test that needs it lives in tests/${to}/")
        endif()
      endif()
    elseif(reached MATCHES "^src/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      list(FIND order "${to}" to_rank)
      if(to_rank GREATER from_rank)
        get_filename_component(name "${reached}" NAME)
        if(holder)
          list(APPEND faults "${file} includes \"${included}\": ${to} ${above}")
        elseif(file MATCHES "^tests/")
          list(APPEND faults "${file} includes \"${included}\": ${to} lies above ${from}, and a test that needs it lives in tests/${to}/")
        elseif(name MATCHES "^frm.*\\.h$")
          string(CONCAT fault "${file} includes \"${included}\", a window header of ${to}, which lies above ${from}: "
                        "reach the window through an interface it implements or open it by name")
          list(APPEND faults "${fault}")
        else()
          list(APPEND faults "${file} includes \"${included}\": ${to} lies above ${from}")
        endif()
      endif()
    elseif(file MATCHES "^tests/" AND reached MATCHES "^tests/([^/]+)/"
           AND NOT CMAKE_MATCH_1 STREQUAL own AND NOT CMAKE_MATCH_1 STREQUAL "common")
      list(APPEND faults "${file} includes \"${included}\", a fixture of tests/${CMAKE_MATCH_1}/: a fixture two folders share lives in tests/common/")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE}/src ${SOURCE}/src/*.h ${SOURCE}/src/*.cpp)
foreach(s IN LISTS sources)
  rank_of("${s}" from from_rank)
  check_includes("src/${s}" "${from}")
endforeach()

# The test folders of the floors: tests/<folder>/ for each folder in ORDER.
set(test_sources)
set(test_builds)
foreach(f IN LISTS order)
  if(IS_DIRECTORY ${SOURCE}/tests/${f})
    file(GLOB_RECURSE found RELATIVE ${SOURCE} ${SOURCE}/tests/${f}/*.h ${SOURCE}/tests/${f}/*.cpp)
    list(APPEND test_sources ${found})
    file(GLOB_RECURSE found RELATIVE ${SOURCE} ${SOURCE}/tests/${f}/CMakeLists.txt)
    list(APPEND test_builds ${found})
  endif()
endforeach()
foreach(t IN LISTS test_sources)
  string(REGEX REPLACE "^tests/([^/]+)/.*" "\\1" from "${t}")
  check_includes("${t}" "${from}")
endforeach()
# The shared fixtures, each as a file of its library's floor.
set(common_sources)
if(IS_DIRECTORY ${SOURCE}/tests/common)
  file(GLOB_RECURSE common_sources RELATIVE ${SOURCE} ${SOURCE}/tests/common/*.h ${SOURCE}/tests/common/*.cpp)
endif()
foreach(t IN LISTS common_sources)
  get_filename_component(name "${t}" NAME)
  if(NOT t STREQUAL "tests/common/${name}" OR NOT DEFINED holder_of_${name})
    list(APPEND faults "${t} belongs to no library of ${common_build}: a shared fixture is one floor's")
  elseif(DEFINED floor_of_${holder_of_${name}})
    check_includes("${t}" "${floor_of_${holder_of_${name}}}" "${holder_of_${name}}")
  endif()
endforeach()

# Writes to another folder's shared state: an assignment (= += ...),
# ++ or --, a clearing or filling call on a field, the whole struct
# assigned, a reference to it that is not const, or its constness cast
# away. Comments are skipped.
set(mutators "clear|append|prepend|insert|remove|removeAll|replace|push_back|resize|swap|fill|chop|truncate")
set(accessors "State|Folders")
foreach(s IN LISTS sources)
  rank_of("${s}" from from_rank)
  file(STRINGS ${SOURCE}/src/${s} lines REGEX "::(${accessors})\\(\\)")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" code "${line}")
    foreach(owner IN LISTS order)
      if(owner STREQUAL from)
        continue()
      endif()
      set(at "(^|[^A-Za-z0-9_:])${owner}::(${accessors})\\(\\)")
      set(field "${at}\\.[A-Za-z_][A-Za-z0-9_]*")
      if(code MATCHES "${field}[ \t]*[-+*/%|&^]?=([^=]|$)"
         OR code MATCHES "(\\+\\+|--)[ \t]*${owner}::(${accessors})\\(\\)"
         OR code MATCHES "${field}[ \t]*(\\+\\+|--)"
         OR code MATCHES "${field}\\.(${mutators})\\("
         OR code MATCHES "${at}[ \t]*=([^=]|$)"
         OR code MATCHES "const_cast[ \t]*<[^>]*>[ \t]*\\([ \t]*${owner}::(${accessors})\\(\\)"
         OR (code MATCHES "&[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*${owner}::(${accessors})\\(\\)"
             AND NOT code MATCHES "const[ \t]"))
        string(STRIP "${code}" shown)
        string(REPLACE ";" "" shown "${shown}")
        list(APPEND faults "src/${s} writes the shared state of ${owner}/ directly: ${shown}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Which folder defines each library of ours.
file(GLOB_RECURSE builds RELATIVE ${SOURCE}/src ${SOURCE}/src/*/CMakeLists.txt)
set(libraries)
foreach(b IN LISTS builds)
  file(READ ${SOURCE}/src/${b} text)
  string(REGEX MATCHALL "add_library\\([ \t\r\n]*kem_[A-Za-z0-9_]+" defs "${text}")
  foreach(d IN LISTS defs)
    string(REGEX REPLACE ".*(kem_[A-Za-z0-9_]+)$" "\\1" lib "${d}")
    rank_of("${b}" folder rank)
    set(folder_of_${lib} ${folder})
    list(APPEND libraries ${lib})
  endforeach()
endforeach()
# The shared fixtures' libraries stand on their floors.
foreach(lib IN LISTS common_libraries)
  if(DEFINED floor_of_${lib})
    set(folder_of_${lib} ${floor_of_${lib}})
    list(APPEND libraries ${lib})
  endif()
endforeach()
# The kem_ libraries of ours a build file of <from> links (a
# target_link_libraries call, or a test's kem_add_test), none above <from>;
# in tests/common/, none above the floor of the library that links.
# Comments are skipped.
function(check_links build from)
  list(FIND order "${from}" from_rank)
  file(READ ${SOURCE}/${build} text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "(target_link_libraries|kem_add_test)\\([^)]*\\)" calls "${text}")
  foreach(c IN LISTS calls)
    string(REGEX REPLACE "^[a-z_]+\\([ \t\r\n]*([^ \t\r\n)]+)(.*)" "\\1;\\2" parts "${c}")
    list(POP_FRONT parts target)
    if(build STREQUAL common_build)
      if(NOT DEFINED floor_of_${target})
        continue()
      endif()
      set(from ${floor_of_${target}})
      list(FIND order "${from}" from_rank)
    endif()
    string(REGEX MATCHALL "kem_[A-Za-z0-9_]+" names "${parts}")
    foreach(lib IN LISTS names)
      if(NOT lib IN_LIST libraries)
        continue()
      endif()
      list(FIND order "${folder_of_${lib}}" to_rank)
      if(to_rank GREATER from_rank)
        set(fault "${build}: ${target} links ${lib}: ${folder_of_${lib}} lies above ${from}")
        if(build STREQUAL common_build)
          string(APPEND fault ", the floor of ${target}")
        elseif(build MATCHES "^tests/")
          string(APPEND fault ", and a test that needs it lives in tests/${folder_of_${lib}}/")
        endif()
        list(APPEND faults "${fault}")
      endif()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

foreach(b IN LISTS builds)
  rank_of("${b}" from from_rank)
  check_links("src/${b}" "${from}")
endforeach()
foreach(b IN LISTS test_builds)
  string(REGEX REPLACE "^tests/([^/]+)/.*" "\\1" from "${b}")
  check_links("${b}" "${from}")
endforeach()
if(EXISTS ${SOURCE}/${common_build})
  check_links("${common_build}" "")
endif()

list(LENGTH sources checked)
list(LENGTH test_sources checked_tests)
list(LENGTH common_sources checked_common)
math(EXPR checked_tests "${checked_tests} + ${checked_common}")
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The layering of src/ and tests/ (${ORDER}) is broken:\n  ${text}")
endif()
message(STATUS "${checked} files of src/ and ${checked_tests} of tests/ include only their own folder or folders below it")

# Checks the layering of src/: every #include "folder/..." (or <folder/...>,
# or a path relative to the file) of a file under src/<folder>/, and every
# kem_ library a target_link_libraries of a src/<folder>/ build file names,
# points at its own folder or at one before it in ORDER (the folders of src/
# from the bottom up, separated by commas).
# Every folder of src/ is in ORDER, and every folder ORDER names exists.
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

# An include is read in quotes or angle brackets; one relative to the file
# ("../folder/...") counts as the path it reaches under src/. A window header
# (frm*.h) of a folder above is named as such: a lower folder reaches that
# window through an interface the window implements, or opens it by name.
file(GLOB_RECURSE sources RELATIVE ${SOURCE}/src ${SOURCE}/src/*.h ${SOURCE}/src/*.cpp)
foreach(s IN LISTS sources)
  rank_of("${s}" from from_rank)
  get_filename_component(here "${s}" DIRECTORY)
  file(STRINGS ${SOURCE}/src/${s} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
    set(reached "${included}")
    if(included MATCHES "^\\.\\.?/")
      cmake_path(SET reached NORMALIZE "${here}/${included}")
    endif()
    rank_of("${reached}" to to_rank)
    if(to_rank GREATER from_rank)
      get_filename_component(name "${reached}" NAME)
      if(name MATCHES "^frm.*\\.h$")
        string(CONCAT fault "src/${s} includes \"${included}\", a window header of ${to}, which lies above ${from}: "
                      "reach the window through an interface it implements or open it by name")
        list(APPEND faults "${fault}")
      else()
        list(APPEND faults "src/${s} includes \"${included}\": ${to} lies above ${from}")
      endif()
    endif()
  endforeach()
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
foreach(b IN LISTS builds)
  rank_of("${b}" from from_rank)
  file(READ ${SOURCE}/src/${b} text)
  string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" calls "${text}")
  foreach(c IN LISTS calls)
    string(REGEX REPLACE "^target_link_libraries\\([ \t\r\n]*([^ \t\r\n)]+)(.*)" "\\1;\\2" parts "${c}")
    list(POP_FRONT parts target)
    string(REGEX MATCHALL "kem_[A-Za-z0-9_]+" names "${parts}")
    foreach(lib IN LISTS names)
      if(NOT lib IN_LIST libraries)
        continue()
      endif()
      list(FIND order "${folder_of_${lib}}" to_rank)
      if(to_rank GREATER from_rank)
        list(APPEND faults "src/${b}: ${target} links ${lib}: ${folder_of_${lib}} lies above ${from}")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The layering of src/ (${ORDER}) is broken:\n  ${text}")
endif()
message(STATUS "${checked} files of src/ include only their own folder or folders below it")

# cmake -DNM=nm -DREADELF=readelf -DOBJCOPY=objcopy -DINPUT=a.o -DOUTPUT=b.o -DKEEP=regex -DPREFIX=p_
#   -P seal_object.cmake
#
# Seals an object built for a wider instruction set (chart_reader_avx2.cpp, built with -mavx2) so
# that none of its code can stand in for the rest of the program's. Every inline function and
# template it instantiates (std::string's members, std::to_chars, simdjson's helpers) is a weak,
# merged symbol: left alone, the linker keeps one copy for the whole program, and if that copy is
# the AVX2 one, portable code on an older CPU dies of an illegal instruction.
#
# Every function the object defines is renamed with PREFIX and made local, except the entry points
# matching KEEP, and so is the name of every COMDAT group that holds code: the linker
# merges groups by name, even where the name is a local symbol (the C5/D5 names of constructors and
# destructors), so a renamed group is never merged either way. Data is left as it is: a merged
# constant or static is the same on any CPU, and a function-local static must stay one object for
# the whole program.
cmake_minimum_required(VERSION 3.25)
foreach(var NM READELF OBJCOPY INPUT OUTPUT KEEP PREFIX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "seal_object.cmake: ${var} is not set")
  endif()
endforeach()

function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "seal_object.cmake: ${command} failed")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

set(names "")
set(kept 0)
# "0000000000000000 W _ZNSt7__cxx11...": T global function, W weak function, i indirect function,
# t local function. The local ones are renamed too, only so that every function of this object is
# known by its prefix in the programs that link it (scripts/check_avx2_seal.sh).
run(symbols "${NM}" --defined-only "${INPUT}")
foreach(line IN LISTS symbols)
  if(line MATCHES "^[0-9a-fA-F]* [TWit] (.+)$")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "${KEEP}")
      math(EXPR kept "${kept} + 1")
    else()
      list(APPEND names "${name}")
    endif()
  endif()
endforeach()
if(kept EQUAL 0)
  message(FATAL_ERROR "seal_object.cmake: no entry point matching ${KEEP} in ${INPUT}")
endif()

# "COMDAT group section [    4] `.group' [SIGNATURE] contains 2 sections:", then one line per member.
run(groups "${READELF}" -gW "${INPUT}")
set(group "")
foreach(line IN LISTS groups)
  if(line MATCHES "^COMDAT group section .* \\[([^ ]+)\\] contains")
    set(group "${CMAKE_MATCH_1}")
  elseif(group AND line MATCHES "^ *\\[ *[0-9]+\\] +\\.text")
    list(APPEND names "${group}")
    set(group "")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)

# objcopy fails without a word on an empty list file, so the lists go in only when they have names.
set(options "")
if(names)
  set(renames "")
  set(locals "")
  foreach(name IN LISTS names)
    string(APPEND renames "${name} ${PREFIX}${name}\n")
    # GNU objcopy localizes by the new name, llvm-objcopy by the old one.
    string(APPEND locals "${name}\n${PREFIX}${name}\n")
  endforeach()
  file(WRITE "${OUTPUT}.renames" "${renames}")
  file(WRITE "${OUTPUT}.locals" "${locals}")
  list(APPEND options "--redefine-syms=${OUTPUT}.renames" "--localize-symbols=${OUTPUT}.locals")
endif()
run(ignored "${OBJCOPY}" ${options} "${INPUT}" "${OUTPUT}")

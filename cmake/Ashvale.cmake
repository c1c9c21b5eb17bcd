# Shared build rules: one static library per source folder, one test binary per library.

set(ASHVALE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)
if(ASHVALE_WERROR)
  list(APPEND ASHVALE_WARNINGS -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports string concatenation at -O2 and above as overlapping copies, and std::regex
    # and std::function internals under the sanitizers as uninitialised (known false positives);
    # keep those warnings visible without failing the build on them.
    list(APPEND ASHVALE_WARNINGS -Wno-error=restrict -Wno-error=maybe-uninitialized)
  endif()
endif()

# ashvale_precompiled_headers()
# With ASHVALE_PCH: two headers precompiled once per tree, cmake/pch/Library.h for the libraries and
# benchmarks and cmake/pch/Test.h for the tests (whose units build unoptimised, which a header must
# match), reused by every target of their kind. The header is built without a timestamp so the
# compiler cache can hold it and the units that use it.
function(ashvale_precompiled_headers)
  if(NOT ASHVALE_PCH)
    return()
  endif()
  set(anchor "${PROJECT_SOURCE_DIR}/cmake/pch/Anchor.cpp")
  add_library(ashvale_pch_library OBJECT "${anchor}")
  target_compile_options(ashvale_pch_library PRIVATE ${ASHVALE_WARNINGS} -Xclang -fno-pch-timestamp)
  target_link_libraries(ashvale_pch_library PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(ashvale_pch_library PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Library.h")
  if(ASHVALE_BUILD_TESTS)
    add_library(ashvale_pch_test OBJECT "${anchor}")
    target_compile_options(ashvale_pch_test PRIVATE ${ASHVALE_WARNINGS} $<$<CONFIG:Debug>:-O0> -Xclang -fno-pch-timestamp)
    target_link_libraries(ashvale_pch_test PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    target_precompile_headers(ashvale_pch_test PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/Test.h")
  endif()
endfunction()

# ashvale_use_pch(<target> <library|test>): the target's units start from that precompiled header.
function(ashvale_use_pch target kind)
  if(ASHVALE_PCH)
    target_precompile_headers(${target} REUSE_FROM ashvale_pch_${kind})
  endif()
endfunction()

# ashvale_unity(<target> <sources...>)
# With ASHVALE_UNITY the target's .cpp sources compile ASHVALE_UNITY_BATCH at a time as one unit each,
# which emits the inline and template functions they share once per batch instead of once per
# source. A batch is the sources at the same position / ASHVALE_UNITY_BATCH in the target's list, so
# a source kept out (a line of cmake/unity-exclusions.txt: it compiles alone) leaves every other
# batch as it was. scripts/unity-clashes lists the pairs of one batch that clash without an error.
file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/unity-exclusions.txt" _ashvale_unity_lines REGEX "^[^#]")
set(ASHVALE_UNITY_EXCLUDED "")
foreach(_line IN LISTS _ashvale_unity_lines)
  string(REGEX MATCH "^[^ \t]+" _path "${_line}")
  list(APPEND ASHVALE_UNITY_EXCLUDED "${_path}")
endforeach()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/cmake/unity-exclusions.txt")
function(ashvale_unity target)
  if(NOT ASHVALE_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(index 0)
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${source}")
    if(NOT path IN_LIST ASHVALE_UNITY_EXCLUDED)
      math(EXPR batch "${index} / ${ASHVALE_UNITY_BATCH}")
      set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "${batch}")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# ashvale_library_folders(<out> <folder>)
# The folder and, recursively, those of its sub-folders without a CMakeLists.txt: they belong to the
# library of the folder.
function(ashvale_library_folders out folder)
  set(found "${folder}")
  file(GLOB children LIST_DIRECTORIES true "${folder}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND NOT EXISTS "${child}/CMakeLists.txt")
      ashvale_library_folders(below "${child}")
      list(APPEND found ${below})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# ashvale_library(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# Builds every .cpp in the calling folder, and in its sub-folders without a CMakeLists.txt, into a
# static library; the include root is src/.
function(ashvale_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  ashvale_library_folders(folders "${CMAKE_CURRENT_SOURCE_DIR}")
  set(sources)
  set(headers)
  foreach(folder IN LISTS folders)
    file(GLOB folder_sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    file(GLOB folder_headers CONFIGURE_DEPENDS "${folder}/*.h")
    list(APPEND sources ${folder_sources})
    list(APPEND headers ${folder_headers})
  endforeach()
  if(NOT sources)
    # A folder of headers only (or not yet started) is an interface library.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${target} PRIVATE ${ASHVALE_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ashvale_use_pch(${target} library)
  ashvale_unity(${target} ${sources})
endfunction()

# ashvale_test_paths(<target> <NAME> <value> [<NAME> <value>...])
# Gives the sources of a test target the macros NAME, each a const char* path (generator expressions
# allowed). The values live in one generated unit; the sources see only a generated header of names,
# forced in, so they compile the same in every checkout and share the compiler cache.
function(ashvale_test_paths target)
  set(header "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.h")
  set(names "// Generated: the paths this test binary reads.\n#pragma once\nnamespace ashvale::test_paths {\n")
  set(macros "")
  set(values "// Generated: the paths this test binary reads.\nnamespace ashvale::test_paths {\n")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name value)
    string(APPEND names "const char* Path_${name}();\n")
    string(APPEND macros "#define ${name} (::ashvale::test_paths::Path_${name}())\n")
    string(APPEND values "const char* Path_${name}() { return \"${value}\"; }\n")
  endwhile()
  string(APPEND names "}  // namespace ashvale::test_paths\n${macros}")
  string(APPEND values "}  // namespace ashvale::test_paths\n")
  file(GENERATE OUTPUT "${header}" CONTENT "${names}")
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp" CONTENT "${values}")
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp")
  target_compile_options(${target} PRIVATE -include "${header}")
endfunction()

# The symbolizer of the compiler's own LLVM, with which the sanitizers' reports name file and line
# (the runtime refuses another version's, such as an older unversioned llvm-symbolizer on the path).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  string(REGEX MATCH "^[0-9]+" _ashvale_llvm_major "${CMAKE_CXX_COMPILER_VERSION}")
  get_filename_component(_ashvale_compiler_dir "${CMAKE_CXX_COMPILER}" REALPATH)
  get_filename_component(_ashvale_compiler_dir "${_ashvale_compiler_dir}" DIRECTORY)
  find_program(ASHVALE_LLVM_SYMBOLIZER NAMES llvm-symbolizer
               PATHS "${_ashvale_compiler_dir}" "/usr/lib/llvm-${_ashvale_llvm_major}/bin" NO_DEFAULT_PATH)
  if(NOT ASHVALE_LLVM_SYMBOLIZER)
    find_program(ASHVALE_LLVM_SYMBOLIZER NAMES llvm-symbolizer-${_ashvale_llvm_major})
  endif()
  if(NOT ASHVALE_LLVM_SYMBOLIZER)
    message(WARNING "No llvm-symbolizer of LLVM ${_ashvale_llvm_major} (scripts/setup installs it): "
                    "sanitizer reports will show addresses without file and line")
  endif()
endif()

# ashvale_tests(<name> [THREADED] DEPS <targets...> [PATHS <NAME> <value>...])
# Builds every .cpp of tests/<name>/ into <name>_tests and registers its cases with CTest. Its
# sources see ASHVALE_CONTENT_DIR, ASHVALE_FIXTURES_DIR and the PATHS given (ashvale_test_paths).
# THREADED suites also run under ThreadSanitizer (the tsan preset builds only those).
function(ashvale_tests name)
  cmake_parse_arguments(ARG "THREADED" "" "DEPS;PATHS" ${ARGN})
  if(ASHVALE_TSAN_ONLY AND NOT ARG_THREADED)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  if(ARG_THREADED)
    set_property(GLOBAL APPEND PROPERTY ASHVALE_THREADED_SUITES ${target})
  endif()
  # The code under test keeps the tree's optimisation; the test sources themselves, heavy with
  # macro-made cases, compile in half the time unoptimised and run as fast as it matters.
  target_compile_options(${target} PRIVATE ${ASHVALE_WARNINGS} $<$<CONFIG:Debug>:-O0>)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  ashvale_use_pch(${target} test)
  ashvale_unity(${target} ${sources})
  ashvale_test_paths(${target} ASHVALE_CONTENT_DIR "${ASHVALE_CONTENT_DIR}"
                     ASHVALE_FIXTURES_DIR "${PROJECT_SOURCE_DIR}/tests/fixtures" ${ARG_PATHS})
  # One label per suite: "tsan" marks the suites that also run under ThreadSanitizer.
  set(labels ${name})
  if(ARG_THREADED)
    set(labels tsan)
  endif()
  # List values inside PROPERTIES must keep their semicolons escaped. The sanitizers symbolize with
  # the compiler's own llvm-symbolizer; the programs the tests start (the game, the services) inherit
  # the same environment.
  set(symbolizer "")
  set(symbolizer_paths "")
  if(ASHVALE_LLVM_SYMBOLIZER)
    set(symbolizer ":external_symbolizer_path=${ASHVALE_LLVM_SYMBOLIZER}")
    foreach(tool ASAN LSAN UBSAN TSAN)
      string(APPEND symbolizer_paths "\\;${tool}_SYMBOLIZER_PATH=${ASHVALE_LLVM_SYMBOLIZER}")
    endforeach()
  endif()
  set(environment "ASAN_OPTIONS=detect_leaks=1${symbolizer}\\;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1${symbolizer}\\;TSAN_OPTIONS=halt_on_error=1${symbolizer}${symbolizer_paths}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}")
endfunction()

# ashvale_bench(<name> DEPS <targets...>): one Google Benchmark program from bench/<name>.cpp.
function(ashvale_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # Every bench program counts its heap allocations (bench/support/AllocationCounter.h).
  add_executable(bench_${name} "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp"
                               "${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp")
  target_include_directories(bench_${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support")
  target_compile_options(bench_${name} PRIVATE ${ASHVALE_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(bench_${name} PRIVATE ASHVALE_CONTENT_DIR="${ASHVALE_CONTENT_DIR}")
  ashvale_use_pch(bench_${name} library)
  set_property(GLOBAL APPEND PROPERTY ASHVALE_BENCH_PROGRAMS bench_${name})
endfunction()

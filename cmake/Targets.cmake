# The kinds of target that the project is made of. Sources are found by folder: files in a folder named "windows"
# are built for Windows alone, files in one named "native" for the native build alone.

# KESTRIN_STAGE is what a user installs. The native builds stage their fonts and data for their own tests.
if(WIN32)
    get_filename_component(KESTRIN_STAGE "${CMAKE_BINARY_DIR}/../stage" ABSOLUTE)
else()
    set(KESTRIN_STAGE "${CMAKE_BINARY_DIR}/stage")
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

add_custom_target(stage ALL)
add_custom_target(runtime) # The part of the stage that all tests need: libraries, fonts and data.
add_dependencies(stage runtime)

add_library(kestrin_options INTERFACE)
target_include_directories(kestrin_options INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/libs")
target_compile_options(kestrin_options INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wno-missing-field-initializers;-ffp-contract=off;-fno-math-errno>")
target_link_libraries(kestrin_options INTERFACE Threads::Threads)
if(NOT KESTRIN_FUZZING)
    target_compile_options(kestrin_options INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # GCC 12 raises these falsely inside its own strings and vectors. The sanitizers watch the same ground.
    target_compile_options(kestrin_options INTERFACE
        "$<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict;-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-array-bounds>"
        "$<$<BOOL:${KESTRIN_SANITIZED}>:-Wno-maybe-uninitialized>")
endif()
if(WIN32)
    target_compile_definitions(kestrin_options INTERFACE UNICODE _UNICODE _USE_MATH_DEFINES)
    # The stack is only 16-byte aligned on Windows, and GCC would spill AVX registers as if it were 32.
    target_compile_options(kestrin_options INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:-Wa,-muse-unaligned-vector-move>")
    target_link_options(kestrin_options INTERFACE -static)
endif()

function(kestrin_add_subdirectories)
    foreach(pattern IN LISTS ARGN)
        file(GLOB lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${pattern}/CMakeLists.txt")
        foreach(list IN LISTS lists)
            get_filename_component(folder "${list}" DIRECTORY)
            add_subdirectory("${folder}")
        endforeach()
    endforeach()
endfunction()

# The files below a folder that match the patterns and belong to this platform.
function(kestrin_find_sources result folder)
    list(TRANSFORM ARGN PREPEND "${folder}/")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${folder}" ${ARGN})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "(^|/)native/")
    else()
        list(FILTER sources EXCLUDE REGEX "(^|/)windows/")
    endif()
    list(TRANSFORM sources PREPEND "${folder}/")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# One folder of src/ as a static library that links all the layers before it.
#   PORTABLE  for a layer that is mostly windows and controls: patterns of the only files that build natively
#   EXCLUDE   a regular expression for files that belong to another target
#   LINK      further libraries
function(kestrin_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" EXCLUDE "PORTABLE;LINK")
    set(patterns *.cpp)
    if(arg_PORTABLE AND NOT WIN32)
        set(patterns ${arg_PORTABLE})
    endif()
    kestrin_find_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}" ${patterns})
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()

    get_property(below GLOBAL PROPERTY KESTRIN_LAYERS)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ${below} kestrin_options ${arg_LINK})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${below} kestrin_options ${arg_LINK})
    endif()
    set_property(GLOBAL PROPERTY KESTRIN_LAYERS ${name} ${below})
endfunction()

# Makes a shared library the staged NAME_x64.dll.
function(kestrin_stage_dll name)
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/libs/RuntimeUnload.cpp")
    target_link_options(${name} PRIVATE -Wl,--wrap=pthread_rwlock_wrlock -Wl,--wrap=pthread_mutex_lock)
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX _x64.dll RUNTIME_OUTPUT_DIRECTORY "${KESTRIN_STAGE}")
endfunction()

# One folder of libs/ as the staged NAME_x64.dll. Native programs link it directly.
function(kestrin_shared_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" LINK)
    kestrin_find_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp)
    add_library(${name} SHARED ${sources})
    target_link_libraries(${name} PRIVATE kestrin_options ${arg_LINK})
    target_compile_definitions(${name} PRIVATE KESTRIN_BUILDING_LIBRARY)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
    add_dependencies(runtime ${name})
    if(WIN32)
        kestrin_stage_dll(${name})
    else()
        target_link_libraries(native_libraries INTERFACE ${name})
    endif()
endfunction()

add_library(native_libraries INTERFACE)
if(NOT WIN32)
    # Their entries are looked up by name, so the linker sees no use of them.
    target_link_options(native_libraries INTERFACE -Wl,--no-as-needed)
    target_link_libraries(native_libraries INTERFACE Deps::WavPack)
endif()

# Copies a file to a path below the stage.
function(kestrin_stage_file source destination)
    string(MAKE_C_IDENTIFIER "stage_${destination}" target)
    add_custom_command(OUTPUT "${KESTRIN_STAGE}/${destination}" DEPENDS "${source}" VERBATIM
        COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${KESTRIN_STAGE}/${destination}")
    add_custom_target(${target} DEPENDS "${KESTRIN_STAGE}/${destination}")
    add_dependencies(runtime ${target})
endfunction()

# A program that is never staged: tests, benchmarks, fuzz targets. It links its layer and those below, or all layers
# when LAYER names none.
function(kestrin_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" LAYER "SOURCES;LINK")
    add_executable(${name} ${arg_SOURCES})
    get_property(layers GLOBAL PROPERTY KESTRIN_LAYERS)
    if(arg_LAYER IN_LIST layers)
        set(layers ${arg_LAYER})
    endif()
    target_link_libraries(${name} PRIVATE ${arg_LINK} test_support ${layers} native_libraries)
    add_dependencies(${name} runtime)
endfunction()

# The words in front of a program that run it.
if(WIN32)
    set(KESTRIN_RUNNER wine)
endif()

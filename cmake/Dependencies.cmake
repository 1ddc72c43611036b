# Libraries by others, as Deps::NAME: Debian's own for the native build, cross-built static ones for Windows.

function(kestrin_dependency name header)
    find_path(${name}_HEADERS ${header} PATH_SUFFIXES freetype2 REQUIRED)
    add_library(Deps::${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(Deps::${name} INTERFACE "${${name}_HEADERS}")
    if(WIN32)
        set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
    endif()
    foreach(library IN LISTS ARGN)
        find_library(${library}_LIBRARY ${library} REQUIRED)
        target_link_libraries(Deps::${name} INTERFACE "${${library}_LIBRARY}")
    endforeach()
endfunction()

kestrin_dependency(Zlib zlib.h z)
kestrin_dependency(FreeType ft2build.h freetype)
kestrin_dependency(Vorbis vorbis/codec.h vorbisenc vorbisfile vorbis ogg)
kestrin_dependency(FLAC FLAC/all.h FLAC ogg)
kestrin_dependency(LAME lame/lame.h mp3lame)

if(WIN32)
    target_compile_definitions(Deps::FLAC INTERFACE FLAC__NO_DLL)
    # Loaded at run time: only its header is needed here.
    kestrin_dependency(WavPack wavpack/wavpack.h)
    file(GLOB KESTRIN_WAVPACK_DLL "${KESTRIN_DEPENDENCIES}/bin/*wavpack*.dll")
else()
    kestrin_dependency(WavPack wavpack/wavpack.h wavpack)
endif()

find_package(Threads REQUIRED)

set(googletest /usr/src/googletest/googletest)
add_library(googletest STATIC EXCLUDE_FROM_ALL ${googletest}/src/gtest-all.cc)
target_include_directories(googletest SYSTEM PUBLIC ${googletest}/include PRIVATE ${googletest})
target_link_libraries(googletest PUBLIC Threads::Threads)

# Debian's own interpreter, which sees Debian's Python packages.
set(KESTRIN_PYTHON /usr/bin/python3)

set(KESTRIN_OPEN_SANS /usr/share/fonts/truetype/open-sans)
set(KESTRIN_ICON_FONT /usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf)
set(KESTRIN_ICON_NAMES /usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css)

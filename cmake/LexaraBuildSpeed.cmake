# Build speed: ccache when it is installed, lld when it is installed, and precompiled headers
# for every target.

option(LEXARA_PCH "Precompile the Qt and standard headers most sources include" ON)

find_program(LEXARA_CCACHE ccache)
if(LEXARA_CCACHE)
  # Paths below the source folder are hashed as relative ones and the build folder is left out
  # of the hash, so a clone in another folder finds what this one compiled. The sloppiness lets
  # ccache cache sources compiled against a precompiled header made moments before.
  # Qt's test macros name each test's folders; they are undefined again (tests/CMakeLists.txt),
  # so they stay out of the hash too.
  set(launcher ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    "CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
    ${LEXARA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# lld links the big test programs in a fraction of ld's time.
find_program(LEXARA_LLD ld.lld)
if(LEXARA_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The headers of the shared precompiled header: Qt's core and widgets and the standard library.
set(LEXARA_PCH_HEADERS
  <QAction> <QApplication> <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMenu>
  <QObject> <QPointer> <QSettings> <QString> <QStringList> <QUrl> <QVariant> <QWidget>
  <algorithm> <functional> <memory> <optional> <vector>)

# A target of its own holds the precompiled header that the libraries and programs reuse: a
# library cannot host it for targets it links (that would be a cycle). GCC takes a precompiled
# header only where the macros it was made with are defined alike, so the host defines no
# more than every target does (QT_CORE_LIB): it links Qt Core and only reads the other
# modules' headers.
if(LEXARA_PCH)
  file(WRITE ${PROJECT_BINARY_DIR}/lexara_pch.cpp "// The host of the shared precompiled header.\n")
  add_library(lexara_pch OBJECT ${PROJECT_BINARY_DIR}/lexara_pch.cpp)
  target_link_libraries(lexara_pch PRIVATE Qt6::Core)
  target_include_directories(lexara_pch SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(lexara_pch PRIVATE ${LEXARA_PCH_HEADERS})
endif()

# clang stamps a precompiled header with its headers' times, which would keep ccache from
# reusing what was compiled against it; the build remakes the header when they change anyway.
function(lexara_pch_without_timestamp target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Xclang -fno-pch-timestamp>)
endfunction()
if(LEXARA_PCH)
  lexara_pch_without_timestamp(lexara_pch)
endif()

# The moc collection of a target whose headers declare no Q_OBJECT class reads almost nothing:
# it compiles faster without the precompiled header than loading it. A target with such classes
# keeps it, as its collection reads the Qt headers those classes need.
function(lexara_skip_pch_for_moc_collection target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_folder ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(source MATCHES "\\.h$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_folder})
      if(EXISTS ${source})
        file(STRINGS ${source} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(declares)
          return()
        endif()
      endif()
    endif()
  endforeach()
  get_target_property(folder ${target} BINARY_DIR)
  set_source_files_properties(${folder}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# lexara_precompile(<targets...>): the targets compile with the shared precompiled header.
function(lexara_precompile)
  if(LEXARA_PCH)
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM lexara_pch)
      lexara_skip_pch_for_moc_collection(${target})
    endforeach()
  endif()
endfunction()

# Every library and program of the project compiles with a precompiled header: the shared one,
# unless the target has its own (the test programs reuse the test main's) or opts out with
# DISABLE_PRECOMPILE_HEADERS. Called once, after every folder is added, so no list of targets
# has to be kept up to date.
function(lexara_precompile_everything)
  if(NOT LEXARA_PCH)
    return()
  endif()
  set(folders ${PROJECT_SOURCE_DIR})
  set(targets)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(sub DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    get_property(own DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND folders ${sub})
    list(APPEND targets ${own})
  endwhile()
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(own_header ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$"
       AND NOT own_header AND NOT reused AND NOT disabled)
      lexara_precompile(${target})
    endif()
  endforeach()
endfunction()

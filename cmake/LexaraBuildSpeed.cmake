# Build speed: ccache when it is installed, and precompiled headers for the Qt-heavy targets.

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

# Loading a precompiled header costs about a second of a compiler's time: a source that reads
# few headers, as the moc collection of a target without Q_OBJECT classes, is faster without.
function(lexara_skip_pch_for_moc_collection target)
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

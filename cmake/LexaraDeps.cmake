# Third-party libraries every layer may use; each layer links the imported targets it needs.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Test DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(LIBXSLT REQUIRED IMPORTED_TARGET libxslt libexslt)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
# The bus library under QtDBus, for a limit QtDBus does not reach.
pkg_check_modules(DBUS1 REQUIRED IMPORTED_TARGET dbus-1)
# Editor kit: QScintilla for Qt 6 (no CMake or pkg-config files on Debian) and hunspell.
find_package(Qt6 6.4 REQUIRED COMPONENTS PrintSupport)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR NAMES Qsci/qsciscintilla.h
  PATH_SUFFIXES qt6 x86_64-linux-gnu/qt6 REQUIRED)
add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
set_target_properties(QScintilla::QScintilla PROPERTIES
  IMPORTED_LOCATION ${QSCINTILLA_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${QSCINTILLA_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)

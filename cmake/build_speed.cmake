# How the trees build fast: each is opt-in by what the machine has, and none changes the program.

# ccache, shared by every clone of the source: paths under the source root are hashed as relative
# ones, and the debug information names them relative to it too. CCACHE_DIR and the rest of
# ccache's own settings come from the environment as usual.
find_program(SORVETA_CCACHE ccache)
find_program(SORVETA_ENV env)
if(SORVETA_CCACHE AND SORVETA_ENV AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The depend mode reads the headers a file used from the compiler's own list, so a file not yet
  # in the cache costs no extra run of the preprocessor. The sloppiness lets precompiled headers be
  # cached; they carry no date or time macros.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SORVETA_ENV} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${SORVETA_CCACHE})
endif()
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)

# mold, else lld, links the test programs in a fraction of ld.bfd's time.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX -fuse-ld=${linker} SORVETA_HAS_LD_${linker})
  if(SORVETA_HAS_LD_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# The sanitizer trees are for finding memory and thread errors, not for stepping through: -O1
# runs the tests several times faster than -O0, and line tables keep every report's file and line.
# Assertions stay on, as in any Debug build. Their instrumentation at -O1 makes GCC 12 see reads
# before writes in the standard library's regex that are none; the main tree keeps that warning.
if(SORVETA_SANITIZE OR SORVETA_TSAN)
  set(CMAKE_CXX_FLAGS_DEBUG "-O1 -g1")
  add_compile_options(-Wno-maybe-uninitialized)
endif()

# Precompiled headers: the Qt, GoogleTest and standard headers that most files of a target
# include, parsed once per target instead of once per file. A target of the same kind and flags
# reuses another's; -Winvalid-pch says so if one ever cannot.
option(SORVETA_PCH "Precompile the headers most files include" ON)
set(sorveta_pch_std <algorithm> <functional> <map> <memory> <optional> <string> <vector>)
set(sorveta_pch_core ${sorveta_pch_std} <QCoreApplication> <QDir> <QFile> <QFileInfo> <QObject>
  <QSettings> <QString> <QStringList> <QTimer>)
set(sorveta_pch_widgets ${sorveta_pch_core} <QAction> <QApplication> <QClipboard> <QComboBox>
  <QDialog> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMainWindow> <QMenu>
  <QMenuBar> <QMessageBox> <QMouseEvent> <QPainter> <QPixmap> <QPushButton> <QTreeWidget>
  <QVBoxLayout> <QWidget>)
if(SORVETA_PCH)
  add_compile_options(-Winvalid-pch)
endif()

# sorveta_precompile(target KIND [TEST]): KIND is std, core (Qt Core) or widgets; TEST adds
# GoogleTest.
function(sorveta_precompile target kind)
  if(NOT SORVETA_PCH)
    return()
  endif()
  set(headers ${sorveta_pch_${kind}})
  if(ARGN STREQUAL "TEST")
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# sorveta_reuse_precompiled(target from): the same headers as `from`, compiled once for both.
function(sorveta_reuse_precompiled target from)
  if(SORVETA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

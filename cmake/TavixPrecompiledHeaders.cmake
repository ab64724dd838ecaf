# Precompiled headers for the targets whose units spend most of their time
# parsing the same outside headers: every target on Qt Widgets (a window unit
# reads some 300,000 lines of Qt, QCustomPlot and the standard library before
# its own code) and the larger GoogleTest executables. Each target gets its own
# header, built with its own flags and definitions (QT_NO_KEYWORDS in the window
# libraries), so a unit sees the same declarations as without it; only outside
# headers go in, never ours, so the layering stays what the includes say.
#
# tavix_precompile_headers() runs once, after every folder is added, over every
# target of the tree. TAVIX_PRECOMPILED_HEADERS=OFF builds without them.

option(TAVIX_PRECOMPILED_HEADERS "Precompile the outside headers of the Qt and test targets" ON)

# A target needs at least this many units for its header to pay for itself.
set(TAVIX_PCH_MIN_UNITS 3)

set(TAVIX_PCH_STD
    <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <set>
    <string> <string_view> <utility> <vector>)
set(TAVIX_PCH_QT
    <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog>
    <QDoubleSpinBox> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView>
    <QImage> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu>
    <QMouseEvent> <QPointer> <QPushButton> <QRadioButton> <QSpinBox>
    <QSplitter> <QString> <QTabWidget> <QTableWidget> <QTimer> <QToolBar>
    <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(TAVIX_PCH_GTEST <gtest/gtest.h>)

# The targets whose headers <target>'s units see: what it links itself, and
# what those pass on to their users (a dependency's private links, which reach
# only the link line, are left out).
function(_tavix_compile_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    # Imported targets (Qt, GTest, Python) are seen only in the folder that
    # finds them: their names count, their own links are not followed.
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(NOT libs)
      set(libs "")
    endif()
    if(t STREQUAL target)
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    foreach(lib IN LISTS libs)
      # $<LINK_ONLY:...> (a static library's private link) and other
      # expressions pass nothing on to the units.
      if(NOT lib MATCHES "^\\$<")
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_tavix_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tavix_targets_in(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tavix_precompile_headers)
  if(NOT TAVIX_PRECOMPILED_HEADERS)
    return()
  endif()
  _tavix_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources units)
    if(units LESS TAVIX_PCH_MIN_UNITS)
      continue()
    endif()
    _tavix_compile_closure(${t} closure)
    # Python.h must come before any standard header.
    if("Python3::Python" IN_LIST closure OR "Python3::Module" IN_LIST closure
       OR "pybind11::module" IN_LIST closure OR "pybind11::embed" IN_LIST closure)
      continue()
    endif()
    set(headers "")
    if("Qt6::Widgets" IN_LIST closure)
      list(APPEND headers ${TAVIX_PCH_STD} ${TAVIX_PCH_QT})
      if("tavix_ui_charts" IN_LIST closure)
        # Our wrapper, which keeps QCustomPlot's own use of the Qt keywords
        # working under QT_NO_KEYWORDS.
        list(APPEND headers [["tavix/ui/charts/QCustomPlot.h"]])
      endif()
      if("Qt6::Test" IN_LIST closure)
        list(APPEND headers <QTest>)
      endif()
    endif()
    if("GTest::gtest" IN_LIST closure)
      list(APPEND headers ${TAVIX_PCH_STD} ${TAVIX_PCH_GTEST})
    endif()
    if(headers)
      list(REMOVE_DUPLICATES headers)
      target_precompile_headers(${t} PRIVATE ${headers})
      # GCC 12 loses the system-header mark of what comes from a precompiled
      # header, and a test's strings then draw libstdc++'s false -O3 warnings
      # about its own memcpy (char_traits.h; they do not show without the
      # header). The libraries' units draw none and keep these warnings.
      if(type STREQUAL "EXECUTABLE" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
         AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${t} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread
                                          -Wno-array-bounds)
      endif()
    endif()
  endforeach()
endfunction()

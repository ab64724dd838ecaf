# Precompiled headers for the targets whose units spend most of their time
# parsing the same outside headers: every target on Qt Widgets (a window unit
# reads some 300,000 lines of Qt, QCustomPlot and the standard library before
# its own code) and the larger GoogleTest executables. Only outside headers go
# in, never ours, so the layering stays what the includes say.
#
# Each set of targets that sees the same outside headers under the same flags
# shares one header (a header is 100-350 MB and some 20 s of compiling; one per
# target made 57 of them and 11 GB). The sets: libraries or programs (-fPIC or
# -fPIE), with or without QT_NO_KEYWORDS (the window libraries), on Qt Widgets
# with or without the charts, on GoogleTest or not. A set's header is built by a
# host target of its own, an object library of one empty unit with the
# definitions every member has and none of those that differ between members:
# GCC takes a precompiled header only where each definition it was built under is
# the same (our paths such as TAVIX_TEST_DATA_DIR differ from target to target),
# and a definition added after it only where the header does not test it
# (-Winvalid-pch says when it refuses one). <QTest> stays out for that reason: it
# tests each test's QT_TESTCASE_BUILDDIR and the Qt modules the test links.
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

# The host of one set's precompiled header (see the head of this file); <out> is
# its name.
function(_tavix_pch_host program keywords charts gtest qt headers options out)
  string(MD5 key "${program};${keywords};${charts};${gtest};${qt};${headers};${options}")
  string(SUBSTRING ${key} 0 10 key)
  set(host tavix_pch_${key})
  if(NOT TARGET ${host})
    set(unit ${CMAKE_BINARY_DIR}/pch/empty.cpp)
    if(NOT EXISTS ${unit})
      file(WRITE ${unit} "// The unit of the precompiled headers' host targets.\n")
    endif()
    add_library(${host} OBJECT EXCLUDE_FROM_ALL ${unit})
    if(program)
      # A program's units are built position-independent as executables are.
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${host} PRIVATE -fPIE)
    endif()
    if(keywords)
      target_compile_definitions(${host} PRIVATE QT_NO_KEYWORDS)
    endif()
    if(qt)
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
    endif()
    if(charts)
      target_link_libraries(${host} PRIVATE QCustomPlotQt6::QCustomPlotQt6 Qt6::PrintSupport)
      target_include_directories(${host} PRIVATE ${CMAKE_SOURCE_DIR}/ui/charts/include)
      # What the charts library defines for its users (QCUSTOMPLOT_USE_LIBRARY).
      target_compile_definitions(
        ${host} PRIVATE $<TARGET_PROPERTY:tavix_ui_charts,INTERFACE_COMPILE_DEFINITIONS>)
    endif()
    if(gtest)
      target_link_libraries(${host} PRIVATE GTest::gtest)
    endif()
    if(options)
      target_compile_options(${host} PRIVATE ${options})
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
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
    set(qt OFF)
    set(charts OFF)
    set(gtest OFF)
    if("Qt6::Widgets" IN_LIST closure)
      set(qt ON)
      list(APPEND headers ${TAVIX_PCH_STD} ${TAVIX_PCH_QT})
      if("tavix_ui_charts" IN_LIST closure)
        # Our wrapper, which keeps QCustomPlot's own use of the Qt keywords
        # working under QT_NO_KEYWORDS.
        set(charts ON)
        list(APPEND headers [["tavix/ui/charts/QCustomPlot.h"]])
      endif()
    endif()
    if("GTest::gtest" IN_LIST closure)
      set(gtest ON)
      list(APPEND headers ${TAVIX_PCH_STD} ${TAVIX_PCH_GTEST})
    endif()
    if(headers)
      list(REMOVE_DUPLICATES headers)
      # GCC 12 loses the system-header mark of what comes from a precompiled
      # header, and a test's strings then draw libstdc++'s false -O3 warnings
      # about its own memcpy (char_traits.h; they do not show without the
      # header). The libraries' units draw none and keep these warnings.
      if(type STREQUAL "EXECUTABLE" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
         AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${t} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread
                                          -Wno-array-bounds)
      endif()
      set(program OFF)
      if(type STREQUAL "EXECUTABLE")
        set(program ON)
      endif()
      set(keywords OFF)
      get_target_property(defs ${t} COMPILE_DEFINITIONS)
      if(defs AND "QT_NO_KEYWORDS" IN_LIST defs)
        set(keywords ON)
      endif()
      get_target_property(options ${t} COMPILE_OPTIONS)
      if(NOT options)
        set(options "")
      endif()
      _tavix_pch_host(${program} ${keywords} ${charts} ${gtest} ${qt} "${headers}" "${options}"
                      host)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${host})
    endif()
  endforeach()
endfunction()

# Precompiled headers for the heavy, stable headers nearly every source
# includes: the standard library, Boost's property tree (the model's records
# are built on it), Qt and GoogleTest. Most of a clean build's time went into
# parsing these again for every source.
#
# A precompiled header is built once per group of targets whose compile
# definitions and flags match (the compiler refuses a header built with
# others: -Winvalid-pch, an error in the test programs), and the group's
# other targets reuse it. Only system headers go in: touching one of our own
# headers rebuilds what includes it, as before.
#
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, for instance to
# check that every source includes what it uses.

set(KIOSK_PCH_STANDARD
  <algorithm> <array> <atomic> <chrono> <condition_variable> <cstddef> <cstdint> <cstring> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread> <unordered_map>
  <utility> <vector>)
set(KIOSK_PCH_BOOST <boost/any.hpp> <boost/property_tree/ptree.hpp>)
# The controller's worker strand (QZCController.h) runs on Boost.Asio.
set(KIOSK_PCH_ASIO <boost/asio/executor_work_guard.hpp> <boost/asio/io_context.hpp>
  <boost/asio/io_context_strand.hpp>)
# The view's Qt headers. Only targets built with QT_NO_KEYWORDS include Qt
# from a precompiled header: elsewhere Qt's keyword macros would rewrite the
# model headers that use those words as names.
set(KIOSK_PCH_QT_WIDGETS
  <QApplication> <QColor> <QFont> <QFontMetrics> <QGraphicsItem> <QGraphicsScene> <QGraphicsView>
  <QHBoxLayout> <QImage> <QLabel> <QLineEdit> <QObject> <QPainter> <QPixmap> <QPushButton> <QString>
  <QTimer> <QVBoxLayout> <QWidget>)
set(KIOSK_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# The groups: the libraries and programs without Qt; the controller's and
# export's libraries (Qt Core and Gui, position independent); the view and
# the programs that link it; the test programs of each kind (tests/).
set(KIOSK_PCH_GROUP_core ${KIOSK_PCH_STANDARD} ${KIOSK_PCH_BOOST})
set(KIOSK_PCH_GROUP_controller ${KIOSK_PCH_STANDARD} ${KIOSK_PCH_BOOST} ${KIOSK_PCH_ASIO})
set(KIOSK_PCH_GROUP_view ${KIOSK_PCH_STANDARD} ${KIOSK_PCH_BOOST} ${KIOSK_PCH_ASIO} ${KIOSK_PCH_QT_WIDGETS})
set(KIOSK_PCH_GROUP_core_tests ${KIOSK_PCH_STANDARD} ${KIOSK_PCH_BOOST} ${KIOSK_PCH_GTEST})
set(KIOSK_PCH_GROUP_controller_tests ${KIOSK_PCH_STANDARD} ${KIOSK_PCH_BOOST} ${KIOSK_PCH_ASIO} ${KIOSK_PCH_GTEST})
# QTest stays out: included ahead of GoogleTest, it stops a parameterised
# test instantiation of the widget tests (the text painter's table) from
# compiling.
set(KIOSK_PCH_GROUP_view_tests ${KIOSK_PCH_STANDARD} ${KIOSK_PCH_BOOST} ${KIOSK_PCH_ASIO} ${KIOSK_PCH_QT_WIDGETS}
  ${KIOSK_PCH_GTEST})

# Gives target the precompiled header of group: the first target of a group
# builds it, the others reuse that one. A reusing target may have compile
# definitions of its own but must have every one of the first target's, with
# the same values: the first of a group is the one with the fewest.
function(kiosk_precompile_headers target group)
  get_property(donor GLOBAL PROPERTY KIOSK_PCH_DONOR_${group})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${KIOSK_PCH_GROUP_${group}})
    set_property(GLOBAL PROPERTY KIOSK_PCH_DONOR_${group} ${target})
  endif()
endfunction()

# ccache compiles every source that uses a precompiled header again, never
# from its cache ("could not use precompiled header"), unless its sloppiness
# lets it take the header's definitions and time macros as they are; then it
# caches the headers and the sources alike. None of our sources uses
# __DATE__ or __TIME__.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

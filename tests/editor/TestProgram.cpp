/*
 * Runs the program's tests in a QApplication, with EditorKitRunning as their fixture.
 */
#include "tests/editor/EditorKitRunning.h"
#include "tests/support/TestMain.h"

#include <QApplication>

LEXARA_TEST_PROGRAM(QApplication, EditorKitRunning);

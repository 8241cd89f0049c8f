/*
 * Supplies the entry point, running the registered tests under a QApplication with
 * DocumentsRunning.
 */
#include "tests/documents/DocumentsRunning.h"
#include "tests/support/TestMain.h"

#include <QApplication>

LEXARA_TEST_PROGRAM(QApplication, DocumentsRunning);

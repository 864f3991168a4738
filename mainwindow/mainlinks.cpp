/*
 * Holds the one shared MainFormLinks, whose entries start out empty.
 */
#include "mainwindow/mainlinks.h"

MainWindowLinks MainFormLinks;

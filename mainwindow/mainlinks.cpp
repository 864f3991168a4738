#include "mainwindow/mainlinks.h"

TMainFormLinks MainFormLinks;

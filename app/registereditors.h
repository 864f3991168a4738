#pragma once

#include "framework/brentries.h"

// Every editor the register browser opens, of every subsystem.
RegisterEntries RegisterEditors();

// Hands the register browser what only the top knows: the table of editors
// and the e-declaration actions of the declarations subsystem. The program
// block calls it once it has created the main window.
void LinkRegisterBrowser();

#pragma once

#include <QString>

// The program's help: an HTML help folder (HelpPath) with a contents page
// "index.html" and a page per help context "<context>.html", shown in the
// desktop's browser. Forms and handlers name their topics by
// help context numbers, so the numbers are the program's help keys.

// The contents page of a help folder.
QString HelpContentsPage(const QString& helpFolder);
// The page of `context`: "<context>.html" in the folder when it exists,
// otherwise the contents page when that exists; empty when the folder holds
// neither (help not installed). Context 0 asks for the contents page.
QString HelpPageFor(const QString& helpFolder, int context);

// Shows the page of `context` (0: the contents page). Without installed help,
// or when the browser cannot be started, tells the user so in an information
// box and returns false.
bool ShowHelpPage(const QString& helpFolder, int context);

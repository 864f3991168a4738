#include "mainwindow/mainlinks.h"

#include "common/msgbox.h"

MainWindowLinks MainFormLinks;

MainWindowPrintLinks MainPrintLinks;

void RunMainPrintLink(const std::function<void()>& link)
{
    if (!link)
        RaiseError(QStringLiteral("Ta funkcja nie jest jeszcze dostępna."));
    link();
}

/*
 * Lets the user write a payroll-row error list to a chosen file or empty it after confirming; a
 * sys::Error raised while writing becomes an error box and a false result.
 */
#include "payroll/forms/panelbledow.h"

#include "common/msgbox.h"
#include "payroll/row/raportbledow.h"
#include "platform/sys/error.h"

bool ZapiszListeBledow(const ListaBledow& lista, const QString& proponowanaNazwa)
{
    SaveDialogRequest SaveDlg;
    SaveDlg.title = QStringLiteral("Zapisz jako");
    SaveDlg.defaultExt = QStringLiteral("txt");
    SaveDlg.filter = QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki|*.*");
    SaveDlg.fileName = proponowanaNazwa;
    const QString nazwaPliku = ExecuteSaveDialog(SaveDlg);
    // An empty name means no file was chosen, so nothing is written.
    if (nazwaPliku.isEmpty())
        return false;
    try {
        lista.ZapiszDoPliku(nazwaPliku);
    } catch (const sys::Error& e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

void WyczyscListeBledow(ListaBledow& lista)
{
    if (AskConfirmation(QStringLiteral("Wyczyścić listę błędów?"), 1) == ui::MsgButton::Yes)
        lista.Wyczysc();
}

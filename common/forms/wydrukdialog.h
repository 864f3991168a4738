#pragma once

#include "platform/sys/error.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <functional>

class QPrinter;

// The printer dialog's error: the printer could not be set up.
class EMyPrinterException : public sys::Error {
public:
    using sys::Error::Error;
};

// The program's printer, one for the whole run: the print dialog chooses it,
// and the previews set it up and print on it. Tests put a printer of their
// own in its place (a QPrinter writing PDF) and give back the previous one
// afterwards; nullptr puts back the program's own.
QPrinter& CurrentPrinter();
QPrinter* SetCurrentPrinter(QPrinter* printer);

// The name the dialogs show for a printer: the printer's own name; for PDF
// output "PDF: " and the file's name. Empty when there is no printer: a
// native printer without a name, or PDF output without a file.
QString PrinterDisplayName(const QPrinter& printer);

// The printer setup dialog, the one place the system shows it: true when the
// user confirmed it. Tests answer it through a handler (installing returns the
// previous one; an empty handler puts back the program's dialog). A printer
// writing PDF for a document with a name (the printer's docName) is offered
// a file of that name, in the folder of its last file: never the file of the
// document printed before.
using PrinterSetupHandler = std::function<bool(QPrinter& printer)>;
bool ExecutePrinterSetup(QPrinter& printer);
PrinterSetupHandler SetPrinterSetupHandler(PrinterSetupHandler handler);

// Before a print: a printer with nowhere to print to (no system printer, PDF
// output without a file) gets the setup dialog first, which offers PDF output.
// False when the user cancelled it or still chose nothing: nothing is printed.
bool PrinterHasDestination(QPrinter& printer);

// "Ustawianie parametrów wydruku": chooses the printer and PrintPagesMode, the
// page order the declaration printing applies when it adds pages to the
// preview. A radio button stores its mode the moment it is clicked, whatever
// button closes the dialog. The main window shows it modally with Drukuj
// disabled; the dialog has no result beyond PrintPagesMode and the printer.
class TfrmWydrukDialog : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmWydrukDialog(QWidget* owner = nullptr);

    QGroupBox* GroupBox1; // " Aktualne ustawienia : "
    QLabel* Drukarka; // the current printer's name
    QLabel* Rozmiar; // the current printer's page size
    QRadioButton* RParzyste; // mode 0
    QRadioButton* RNieparzyste; // mode 1
    QRadioButton* RWszystkie; // mode 2
    QRadioButton* RParzysteNie; // mode 3
    // Enabled only while mode 3 is chosen; nothing reads its state.
    QCheckBox* Informuj;
    ui::Button* btnUstawienie; // "Ustawienie drukarki"
    ui::Button* Drukuj; // "Drukuj", modal result OK
    ui::Button* btnZamknij; // "Zamknij", modal result Cancel

    // Shows the printer and ticks the radio button of PrintPagesMode.
    void FormActivate();
    // A radio button was clicked: its mode goes into PrintPagesMode.
    void RadioClick(quint8 Mode);
    // The printer setup dialog, then the chosen printer's name. Any failure,
    // a missing printer included, throws EMyPrinterException
    // " Brak zdefiniowanej bieżącej drukarki ".
    void btnUstawienieClick();

private:
    void showPrinter();
    void enableInformuj();
};

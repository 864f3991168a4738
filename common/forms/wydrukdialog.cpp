/*
 * Keeps the one printer that printing shares and settles, before a print, whether the output has
 * somewhere to go. CurrentPrinter hands out a substitute if one is set and otherwise a printer
 * made on first use. ExecutePrinterSetup proposes a PDF file named after the document, runs the
 * handler or the system dialog and records which document a confirmed file was chosen for;
 * PrinterHasDestination reads that record. Both go by the printer's docName, so callers set it
 * first. The form at the end displays this printer and stores the page order in PrintPagesMode.
 */
#include "common/forms/wydrukdialog.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "platform/ui/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <map>
#include <memory>

namespace {

// Gives out the pointer itself by reference, so CurrentPrinter and SetCurrentPrinter work on the
// same slot; null means that no substitute is set. Being local to the function, it is ready even
// for a call made during static initialisation.
QPrinter*& printerOverride()
{
    static QPrinter* printer = nullptr;
    return printer;
}

PrinterSetupHandler& setupHandler()
{
    static PrinterSetupHandler handler;
    return handler;
}

const QString NoPrinterText = QStringLiteral(" Brak zdefiniowanej bieżącej drukarki ");

// The document each PDF file was chosen for in the setup dialog, by the file's
// path: a path outlives the printer it was chosen on, a printer's address does not.
std::map<QString, QString>& fileChosenFor()
{
    // Gains an entry with each confirmed PDF setup and is not emptied, so it holds for the whole
    // run.
    static std::map<QString, QString> chosen;
    return chosen;
}

} // namespace

QPrinter& CurrentPrinter()
{
    // The substitute is merely pointed to: whoever set it has to keep it alive until it is
    // replaced.
    if (QPrinter* printer = printerOverride())
        return *printer;
    static std::unique_ptr<QPrinter> own;
    // Made at the first call that needs it and kept until the program ends, so settings chosen in
    // one print are there for the next.
    if (!own)
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *own;
}

QPrinter* SetCurrentPrinter(QPrinter* printer)
{
    // Returns the former substitute, or null if there was none; passing that value back restores
    // the earlier state.
    return std::exchange(printerOverride(), printer);
}

QString PrinterDisplayName(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // PDF output without a file has nowhere to print to.
        const QString file = QFileInfo(printer.outputFileName()).fileName();
        // A file "umowa.pdf" in any folder is shown as "PDF: umowa.pdf".
        return file.isEmpty() ? QString() : QStringLiteral("PDF: ") + file;
    }
    return printer.printerName();
}

namespace {

bool runPrinterSetup(QPrinter& printer)
{
    if (const PrinterSetupHandler& handler = setupHandler())
        return handler(printer);
    // Nobody can answer a modal dialog on this platform and exec() would wait forever, so the
    // program stops with a message instead.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("printer setup shown on the offscreen platform with no handler");
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("Ustawienie drukarki"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool ExecutePrinterSetup(QPrinter& printer)
{
    // Remembered before the proposal below replaces it, both for its folder and for a cancelled
    // dialog.
    const QString last = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.docName().trimmed().isEmpty()) {
        QString name = printer.docName().trimmed();
        name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral("_"));
        const QString file = name + QStringLiteral(".pdf");
        // With a last file "stary.pdf" and a document "nowy" this proposes "nowy.pdf" in the same
        // folder; without a last file ExportFilePath decides the folder.
        printer.setOutputFileName(last.isEmpty() ? ExportFilePath({}, file)
                                                 : QFileInfo(last).absoluteDir().filePath(file));
    }
    // A cancelled dialog leaves the printer as it was.
    const bool confirmed = runPrinterSetup(printer);
    if (!confirmed && printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(last);
    // The format is asked for again because the dialog may have changed it; a native printer gets
    // no entry.
    if (confirmed && printer.outputFormat() == QPrinter::PdfFormat)
        fileChosenFor()[printer.outputFileName()] = printer.docName();
    return confirmed;
}

PrinterSetupHandler SetPrinterSetupHandler(PrinterSetupHandler handler)
{
    // Returns the previous handler, so the caller can put it back.
    return std::exchange(setupHandler(), std::move(handler));
}

bool PrinterHasDestination(QPrinter& printer)
{
    // A PDF file chosen for another document is no destination for this one:
    // printing into it would overwrite that document.
    const auto chosen = fileChosenFor().find(printer.outputFileName());
    // If "a.pdf" was chosen for "Umowa" and the document is now "Aneks", the file counts as
    // another document's and the setup opens. A file with no entry in the map counts as usable.
    const bool otherDocumentsFile = printer.outputFormat() == QPrinter::PdfFormat
        && chosen != fileChosenFor().end() && chosen->second != printer.docName();
    if (!PrinterDisplayName(printer).isEmpty() && !otherDocumentsFile)
        return true;
    // A confirmed dialog is not enough: PDF output may still have no file, so the name is checked
    // once more. A cancelled one gives false straight away.
    return ExecutePrinterSetup(printer) && !PrinterDisplayName(printer).isEmpty();
}

TfrmWydrukDialog::TfrmWydrukDialog(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmWydrukDialog"));
    setWindowTitle(QStringLiteral("Ustawianie parametrów wydruku"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    GroupBox1 = new QGroupBox(QStringLiteral(" Aktualne ustawienia : "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    const auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, GroupBox1);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    QLabel* label1 = label(QStringLiteral("Drukarka :"), "Label1");
    QLabel* label2 = label(QStringLiteral("Rozmiar strony :"), "Label2");
    QLabel* label3 = label(QStringLiteral("Drukuj :"), "Label3");
    Drukarka = label(QString(), "Drukarka");
    Rozmiar = label(QString(), "Rozmiar");
    QFont bold = Drukarka->font();
    bold.setBold(true);
    Drukarka->setFont(bold);
    Rozmiar->setFont(bold);

    const auto radio = [this](const QString& text, const char* name, quint8 mode) {
        auto* r = new QRadioButton(text, GroupBox1);
        r->setObjectName(QString::fromLatin1(name));
        // clicked comes from the user and not from setChecked(), so FormActivate can tick a button
        // without writing PrintPagesMode.
        ui::connectGuarded(r, &QRadioButton::clicked, this, [this, mode] { RadioClick(mode); });
        return r;
    };
    // The last argument is the mode and equals the button's place in FormActivate's array; keep
    // the two in step.
    RParzyste = radio(QStringLiteral("Parzyste"), "RParzyste", 0);
    RNieparzyste = radio(QStringLiteral("Nieparzyste"), "RNieparzyste", 1);
    RWszystkie = radio(QStringLiteral(" W kolejności"), "RWszystkie", 2);
    RParzysteNie = radio(QStringLiteral("Nieparzyste parzyste "), "RParzysteNie", 3);
    Informuj = new QCheckBox(QStringLiteral("Informuj o zmianie parzyste nieparzyste"), GroupBox1);
    Informuj->setObjectName(QStringLiteral("Informuj"));

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(Drukarka, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(Rozmiar, 1, 1);
    grid->addWidget(label3, 2, 0, Qt::AlignTop);
    auto* modes = new QVBoxLayout;
    modes->addWidget(RParzyste);
    modes->addWidget(RNieparzyste);
    modes->addWidget(RWszystkie);
    modes->addWidget(RParzysteNie);
    modes->addWidget(Informuj);
    grid->addLayout(modes, 2, 1);
    grid->setColumnStretch(1, 1);

    btnUstawienie = new ui::Button(QStringLiteral("Ustawienie drukarki"), this);
    btnUstawienie->setObjectName(QStringLiteral("btnUstawienie"));
    Drukuj = new ui::Button(QStringLiteral("Drukuj"), this, ui::ModalResult::OK);
    Drukuj->setObjectName(QStringLiteral("Drukuj"));
    btnZamknij = new ui::Button(QStringLiteral("Zamknij"), this, ui::ModalResult::Cancel);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    setCancelButton(btnZamknij);
    ui::on(btnUstawienie, &QPushButton::clicked, this, &TfrmWydrukDialog::btnUstawienieClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnUstawienie);
    buttons->addStretch(1);
    buttons->addWidget(Drukuj);
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Runs at each activation, so a printer changed in the meantime is shown.
    onActivate = [this] { FormActivate(); };
}

void TfrmWydrukDialog::FormActivate()
{
    showPrinter();
    QRadioButton* const buttons[] = {RParzyste, RNieparzyste, RWszystkie, RParzysteNie};
    if (PrintPagesMode < std::size(buttons)) {
        buttons[PrintPagesMode]->setChecked(true);
    } else {
        // A mode no button stands for: none is ticked.
        for (QRadioButton* button : buttons) {
            // An exclusive group does not let its ticked button be unticked, so exclusivity is
            // lifted for a moment.
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
    // Comes after the ticking, because it reads the state of RParzysteNie.
    enableInformuj();
}

void TfrmWydrukDialog::RadioClick(quint8 Mode)
{
    PrintPagesMode = Mode;
    enableInformuj();
}

void TfrmWydrukDialog::btnUstawienieClick()
{
    try {
        QPrinter& printer = CurrentPrinter();
        // A printer without a name is refused before the dialog opens. The throw is caught below
        // and goes out again as the same error.
        if (PrinterDisplayName(printer).isEmpty())
            throw EMyPrinterException(NoPrinterText);
        // The answer is not needed: after a cancel the printer is as before, and showPrinter is
        // right either way.
        ExecutePrinterSetup(printer);
        showPrinter();
    } catch (const std::exception&) {
        throw EMyPrinterException(NoPrinterText);
    }
}

void TfrmWydrukDialog::showPrinter()
{
    const QPrinter& printer = CurrentPrinter();
    const QString name = PrinterDisplayName(printer);
    // With no printer the page order can still be chosen, so the dialog
    // says so instead of failing.
    Drukarka->setText(name.isEmpty() ? QStringLiteral("(brak drukarki)") : name);
    Rozmiar->setText(name.isEmpty() ? QString() : printer.pageLayout().pageSize().name());
}

void TfrmWydrukDialog::enableInformuj()
{
    Informuj->setEnabled(RParzysteNie->isChecked());
}

/*
 * Collects the export's parameters in a dialog, runs the export inside the click handler and
 * reports the result. FormCreate fills in the remembered file name and disables the payroll list
 * when the month has none. bbnOKClick then gathers the controls and the working-period globals
 * into one settings object, wires two progress bars to callbacks, obtains the exchange engine and
 * hands everything to XmlExpListaPlac.
 */
#include "framework/exchange/dlgxmlexplistaplac.h"

#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/qw/qwapi.h"
#include "framework/exchange/xmlexplistaplac.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QVBoxLayout>

TfrmDlgXMLExpListaPlac::TfrmDlgXMLExpListaPlac(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgXMLExpListaPlac"));
    setWindowTitle(QStringLiteral("XML Eksport"));
    pnlCaption->setText(QStringLiteral("LISTA PŁAC I RACHUNKI"));
    bbnOK->setText(QStringLiteral("&Eksportuj"));
    // The button must not close the dialog by itself; bbnOKClick sets the result once the export
    // has ended.
    bbnOK->setModalResult(ui::ModalResult::None);

    lblXMLFile = new QLabel(QStringLiteral("Ścieżka i nazwa pliku exportu :"), pnlCenter);
    lblXMLFile->setObjectName(QStringLiteral("lblXMLFile"));
    edtXMLFile = new QLineEdit(pnlCenter);
    edtXMLFile->setObjectName(QStringLiteral("edtXMLFile"));
    sbnEksplorator = new QToolButton(pnlCenter);
    sbnEksplorator->setObjectName(QStringLiteral("sbnEksplorator"));
    sbnEksplorator->setToolTip(QStringLiteral("Wybór katalogu"));
    sbnEksplorator->setText(QStringLiteral("..."));
    cbxListaPlatnicza = new QCheckBox(QStringLiteral("Lista płatnicza"), pnlCenter);
    cbxListaPlatnicza->setObjectName(QStringLiteral("cbxListaPlatnicza"));
    cbxListaPlatnicza->setChecked(true);
    cbxRachunki = new QCheckBox(QStringLiteral("Rachunki"), pnlCenter);
    cbxRachunki->setObjectName(QStringLiteral("cbxRachunki"));
    cbxRachunki->setChecked(true);

    pnlProgres = new QFrame(pnlCenter);
    pnlProgres->setObjectName(QStringLiteral("pnlProgres"));
    pgr1 = new StepProgressBar(pnlProgres);
    pgr1->setObjectName(QStringLiteral("pgr1"));
    pgr2 = new StepProgressBar(pnlProgres);
    pgr2->setObjectName(QStringLiteral("pgr2"));
    // Both bars advance by one per step and stay hidden until the export starts.
    for (StepProgressBar* bar : {pgr1, pgr2}) {
        bar->setStep(1);
        bar->setTextVisible(false);
        bar->setFixedHeight(14);
        bar->hide();
    }
    auto* bars = new QVBoxLayout(pnlProgres);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->addWidget(pgr1);
    bars->addWidget(pgr2);

    auto* grid = new QGridLayout(pnlCenter);
    grid->addWidget(lblXMLFile, 0, 0, 1, 2);
    grid->addWidget(edtXMLFile, 1, 0);
    grid->addWidget(sbnEksplorator, 1, 1);
    grid->addWidget(cbxListaPlatnicza, 2, 0, 1, 2);
    grid->addWidget(cbxRachunki, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->addWidget(pnlProgres, 5, 0, 1, 2);
    resize(420, 260);

    ui::on(
        sbnEksplorator, &QToolButton::clicked, this, &TfrmDlgXMLExpListaPlac::sbnEksploratorClick);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDlgXMLExpListaPlac::bbnOKClick);
    // Runs FormCreate through the form's creation hook, so the file name and the month's list are
    // not looked up in the constructor.
    onCreate = [this] { FormCreate(); };
}

void TfrmDlgXMLExpListaPlac::FormCreate()
{
    pgr1->setValue(0);
    pgr2->setValue(0);
    pgr1->setMaximum(7);
    edtXMLFile->setText(CurrentFirmOptions.edXMLListaPlac);
    // An invalid date means the month has no payroll list. The box is disabled but keeps its tick,
    // which is why bbnOKClick tests both states.
    if (!MonthListDate(db::Session::find(QStringLiteral("YD")), FirmDbPath, A_Rok, A_Miesiac)
             .isValid())
        cbxListaPlatnicza->setEnabled(false);
}

void TfrmDlgXMLExpListaPlac::sbnEksploratorClick()
{
    SaveDialogRequest request;
    request.title = QStringLiteral("Wybór katalogu dla eksportu ...");
    request.defaultExt = QStringLiteral("xml");
    request.filter = QStringLiteral("Pliki XML|*.xml");
    // The dialog starts from the typed path, completed by ExportFilePath with export.xml as the
    // default name.
    request.fileName = ExportFilePath(edtXMLFile->text(), QStringLiteral("export.xml"));
    const QString chosen = ExecuteSaveDialog(request);
    // An empty answer means that no file was chosen, and the typed path is kept.
    if (!chosen.isEmpty())
        edtXMLFile->setText(chosen);
}

void TfrmDlgXMLExpListaPlac::bbnOKClick()
{
    pgr1->show();
    pgr2->show();
    pgr1->setValue(0);
    // A starting range for the stages; the export can replace it through SetStages.
    pgr1->setMaximum(6);
    pgr2->setValue(0);

    XmlExportSettings settings;
    settings.Rok = A_Rok;
    settings.Miesiac = A_Miesiac;
    settings.Dzial = A_Dzial;
    // A disabled box that is still ticked must count as not chosen, otherwise a month without a
    // list would ask for one.
    settings.Lists = cbxListaPlatnicza->isEnabled() && cbxListaPlatnicza->isChecked();
    settings.Bills = cbxRachunki->isEnabled() && cbxRachunki->isChecked();
    settings.FileName = ExportFilePath(edtXMLFile->text(), QStringLiteral("export.xml"));
    // The completed path is written back, so the user sees which file is really meant.
    edtXMLFile->setText(settings.FileName);
    // Without a logged-in user the exporter is left empty.
    settings.Exporter = CurrentUser ? CurrentUser->Identyfikator : QString();
    settings.MaskPodstawowa = CurrentFirmOptions.szListaPodstawowa;
    settings.MaskZasilkowa = CurrentFirmOptions.szListaZasilkowa;
    settings.MaskDodatkowa = CurrentFirmOptions.szListaDodatkowa;
    settings.Session = db::Session::find(QStringLiteral("YD"));
    settings.Folder = FirmDbPath;

    // The callbacks capture this dialog and outlive no call: progress, settings and engine are
    // locals that last until Execute has returned. repaint draws at once, since the handler is
    // busy and does not go back to the event loop between steps.
    XmlExportProgress progress;
    progress.SetStages = [this](int max) { pgr1->setMaximum(max); };
    progress.StepStage = [this] {
        pgr1->stepIt();
        pgr1->repaint();
    };
    progress.SetRecords = [this](int max) { pgr2->setMaximum(max); };
    progress.ResetRecords = [this] { pgr2->setValue(0); };
    progress.StepRecord = [this] {
        pgr2->stepIt();
        pgr2->repaint();
    };

    // Shared ending for a missing engine, an export that returns false and one that throws.
    const auto failed = [this] {
        pgr1->hide();
        pgr2->hide();
        ShowInformation(QStringLiteral("Operacja nie powiodła się"));
    };
    QwPtr<IQwUnknown> found;
    if (QwApi)
        QwApi->GetInterface(ExportImportServiceGuid, found);
    const QwPtr<IQwExportImport> engine = qwCast<IQwExportImport>(found);
    // A missing engine is reported like a failed export, before any file work begins.
    if (!engine) {
        failed();
    } else {
        try {
            XmlExpListaPlac run(*engine.get(), settings, progress);
            if (run.Execute()) {
                // The export is done whether or not the next one can start from its file.
                try {
                    RememberFirmOption(&FirmOptions::edXMLListaPlac, settings.FileName, FirmDbPath);
                } catch (const sys::Error& e) {
                    // Caught here, so that failing to remember the path shows its own message and
                    // the success message still follows.
                    ShowInformation(e.message());
                }
                ShowInformation(QStringLiteral("Operacja zakończona pomyślnie"));
            } else
                failed();
        } catch (const sys::Error& e) {
            // The cause comes first, then the general failure message.
            ShowInformation(e.message());
            failed();
        }
    }
    setModalResult(ui::ModalResult::OK);
}

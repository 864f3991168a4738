#pragma once

#include "framework/exchange/qwexportimportintf.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace db {
class Session;
}

// What the XML export of payroll lists and bills writes and where: the
// working period, the two parts the user chose, the list-numbering masks of
// the firm options and the target file.
struct XmlExportSettings {
    int Rok = 0;
    int Miesiac = 0;
    // The working department; 1 means all departments.
    int Dzial = 1;
    bool Lists = true;
    bool Bills = true;
    QString FileName;
    QString Exporter;
    QString MaskPodstawowa;
    QString MaskZasilkowa;
    QString MaskDodatkowa;
    // The firm's database: session and folder.
    db::Session* Session = nullptr;
    QString Folder;
};

// The two progress bars of the export: the stages and the records of a stage.
struct XmlExportProgress {
    std::function<void(int Max)> SetStages;
    std::function<void()> StepStage;
    std::function<void(int Max)> SetRecords;
    std::function<void()> ResetRecords;
    std::function<void()> StepRecord;
};

// The date of issue of the month's payroll list, the basic list's when the
// month has one; null when the month has no list.
QDate MonthListDate(db::Session* Session, const QString& Folder, int Rok, int Miesiac);

// The export itself, without a window: writes the working month's payroll
// lists (basic, benefit, additional), its bills of civil-law contracts and
// every employee named on them as a contact with addresses and bank account
// into one run of the exchange engine and saves it.
//
// Execute begins the run and writes the header, the parts and the file; it
// returns the save's result (false: the engine and its adapter said why). An
// error while the parts are written ("Bład." for a bill without its contract,
// "Brak pracownika o identyfikatorze " + id, a database error) passes on and
// nothing is saved. The run is ended in every case.
class XmlExpListaPlac {
public:
    XmlExpListaPlac(
        IQwExportImport& Engine, XmlExportSettings Settings, XmlExportProgress Progress);

    bool Execute();

    // The employees written as contacts, in the order of first appearance.
    const QList<int>& Pracownicy() const { return pracownicy_; }

private:
    void WriteLists();
    void WriteBills();
    void WriteContacts();
    void Remember(int Id);
    QwPtr<IQwExportImportData> Data(quint8 Kind);
    void step(const std::function<void()>& f) const
    {
        if (f)
            f();
    }

    IQwExportImport& engine_;
    XmlExportSettings settings_;
    XmlExportProgress progress_;
    QList<int> pracownicy_;
    QSet<int> known_;
};

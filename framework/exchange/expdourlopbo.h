#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QSpinBox>

#include <array>
#include <utility>
#include <vector>

// One calendar day of an employee and one absence, as the hours of the
// leave export read them.
struct LeaveCalendarRow {
    QDateTime timeIn;
    QDateTime timeOut;
    int typDnia = 0;
};
struct LeaveAbsence {
    QDateTime timeIn;
    QDateTime timeOut;
    int typDnia = 0;
};

// Absence codes on which the day still counts as worked: none, 11, 21 and 23 to 35.
bool CountsAsWorkedDay(int absenceCode);

// The hours worked by calendar in the month starting monthStart: the hours
// (seconds ignored) of every working calendar row (type 0) whose day of the
// month carries no absence or one that counts as worked. Each row counts on
// its own day, so two rows of one day both count and a month with gaps
// keeps its days in place. An absence marks the days from its start to its
// end; a later absence overwrites an earlier one.
double LeaveWorkedHours(const QDate& monthStart, const QList<LeaveCalendarRow>& calendar,
    const QList<LeaveAbsence>& absences);

// The workbook of one batch: fileName with its extension replaced by
// "((batch)(first-last)).xlsx"; characters a file name cannot hold ("/",
// control characters) in the surnames become "_".
QString LeaveBatchFileName(
    const QString& fileName, int batch, const QString& firstSurname, const QString& lastSurname);

// "PARAMETRY EKSPORTU": exports the leave-basis data of the persons handed
// in (employee, every payroll row of the twelve months ending with "Data do"
// and its hours by calendar) into workbooks of at most "Liczba pozycji w
// pliku" employees each, laid out by the template UrlpExp.xml.
class TfrmExpDoUrlopBo : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmExpDoUrlopBo(QWidget* owner = nullptr);
    ~TfrmExpDoUrlopBo() override;

    QSpinBox* rxsRokDo;
    QSpinBox* rxsMiesiacDo;
    QLineEdit* edMiesiacOd; // read-only
    QLineEdit* edRokOd; // read-only
    QLineEdit* edFileName;
    ui::Button* btnFileName; // "..."
    QComboBox* cbLiczbaPozycji;

    db::MemoryDataset mtOkresy{QStringLiteral("mtOkresy")};
    db::MemoryDataset mtDodatkiDef{QStringLiteral("mtDodatkiDef")};
    db::MemoryDataset mtOsoby{QStringLiteral("mtOsoby")};
    db::MemoryDataset mtEtaty{QStringLiteral("mtEtaty")};

    // The persons to export (id_osoba, imie, nazwisko, pesel, data_termin),
    // the caller's; null is ignored.
    void SetPersons(db::Dataset* Persons);
    void bbnOKClick();
    // Fills the four datasets with at most N persons from the current one;
    // the surname of the last of them.
    QString PrepareBatch(const QString& Caption, int N);
    void FillPeriods();
    // "Data od" from "Data do": the first day of that month moved back 11 months.
    void UpdateDataOd();
    void btnFileNameClick();

private:
    // (dest, source) field indexes of the fields both have by name.
    static std::vector<std::pair<int, int>> copyPlan(
        const db::Dataset& source, const db::Dataset& dest);
    void computeDerived();
    void closeData();

    db::Dataset* persons_ = nullptr;
    db::QueryDataset qryOsoba{QStringLiteral("qryOsoba")};
    db::QueryDataset qryEtaty{QStringLiteral("qryEtaty")};
    db::QueryDataset qryKalendarz{QStringLiteral("qryKalendarz")};
    db::QueryDataset qryWyjatki{QStringLiteral("qryWyjatki")};
    db::QueryDataset tblDodatki{QStringLiteral("tblDodatki")};
    // DodStaly1..10 of the batch from the addition items: -1 where no item
    // has that number (the flag stays null), else 0 or 1.
    std::array<int, 10> staly_{};
    std::vector<std::pair<int, int>> payrollCopy_;
    // The payroll copy's fields the derived values read and write.
    struct DerivedFields {
        db::Field* person = nullptr;
        db::Field* year = nullptr;
        db::Field* month = nullptr;
        db::Field* overtime50 = nullptr;
        db::Field* overtime100 = nullptr;
        db::Field* options = nullptr;
        db::Field* days = nullptr;
        db::Field* dayHours = nullptr;
        db::Field* norm = nullptr;
        db::Field* hours = nullptr;
        std::array<db::Field*, 10> doUrlopu{};
        std::array<db::Field*, 10> dodStaly{};
    } derived_;
};

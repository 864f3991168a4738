#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"
#include "platform/sys/currency.h"

#include <QObject>
#include <memory>
#include <vector>

// A card of the benefits an employee was paid through the payroll in the
// working year: the benefit cards' identification block and a line per
// benefit from mmtKartaZasilkowa, whose fields are texts wide enough for
// any amount.
class BenefitCard : public QObject {
    Q_OBJECT

public:
    ~BenefitCard() override;

    report::Report QuickRep1;
    // The employee Key_Person.
    db::MemoryDataset tblPerson{QStringLiteral("tblPerson")};
    // The payroll rows of one month in the order of the employees' names.
    db::QueryDataset tblEtaty{QStringLiteral("tblEtaty")};
    db::MemoryDataset mmtKartaZasilkowa{QStringLiteral("mmtKartaZasilkowa")};

    // Empties the card and fills it for Key_Person and A_Rok.
    virtual void PreparePracownik() = 0;

protected:
    struct Column {
        const char* field;
        const char* heading;
        double width;
        bool right = false;
    };
    BenefitCard(const QString& title, bool landscape, const std::vector<Column>& columns,
        const QString& note, QObject* owner);

    // Reopens the memory table empty and fills the block for Key_Person.
    void startCard();
    // The employee's position on the benefit payout of a month: 1 plus the
    // rows before his (in name order) that pay a benefit. tblEtaty then
    // stands on his first row of the month; 0 and no row when he has none.
    int positionInMonth(int year, int month);
    // The issue date of the basic list of a month as "yyyy.mm.dd"; empty
    // without a list.
    QString listDate(int year, int month);
    // A line of the card: its fields by name.
    void addLine(const QList<QPair<const char*, QString>>& fields);

private:
    void build(const QString& title, bool landscape, const std::vector<Column>& columns,
        const QString& note);
    std::vector<Column> columns_;
    struct Lists;
    std::unique_ptr<Lists> lists_;
};

// "KARTA ZASIŁKOWA": a line per absence of the year that was paid as a
// sickness, maternity, care, rehabilitation or compensatory benefit, or as
// the employer's pay for incapacity.
class TfrmRepKartaZasilkowa : public BenefitCard {
    Q_OBJECT

public:
    explicit TfrmRepKartaZasilkowa(QObject* owner = nullptr);

    // The employee's absences overlapping the working year.
    db::QueryDataset qryWyjatki{QStringLiteral("qryWyjatki")};

    void PreparePracownik() override;

    // The months of the benefit base, "MM/YY - MM/YY", from its first month
    // and year and its number of months (0: six months for an absence that
    // began before 8 February 2005, twelve from that day).
    static QString BaseMonths(int firstMonth, int firstYear, int months, const QDate& absenceStart);

private:
    void addAbsence();
    // Rounded tax of a line and the carry to the next.
    sys::Currency carry_;
};

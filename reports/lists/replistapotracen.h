#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>

// The deduction list ("Lista Potrąceń") and the allowance list ("Lista
// Dodatków") of the working period: per employee with a non-zero item, the
// ten item amounts of the firm's list items and their total, headed by the
// items' printed names. One design for the four forms: the list kind picks
// the item type and fields, the layout the strips or the table.
class TfrmRepListaPozycjiBase : public QObject {
    Q_OBJECT

public:
    enum class Kind { Deductions, Allowances };
    enum class Layout { Strip, Table };

    ~TfrmRepListaPozycjiBase() override;

    report::Report QuickRep1;
    db::MemoryDataset rxmEtaty{QStringLiteral("rxmEtaty")};
    // The main window's department label, printed after "DZIAŁ : ".
    QString DepartmentText;

    // Copies and rounds the period's rows.
    void FormCreate();
    // Captions, the row total's formula and the items' headings.
    void FormActivate();

    // The two heading lines of item `number` (1..10) after FormActivate.
    QString Heading(int number, int line) const;
    double TotalWords() const { return words_; }

protected:
    TfrmRepListaPozycjiBase(Kind kind, Layout layout, QObject* owner);

private:
    struct Parts;
    void build();
    void fillHeadings();
    QString itemField(int number) const;

    Kind kind_;
    Layout layout_;
    std::unique_ptr<Parts> parts_;
    std::array<std::array<QString, 2>, 10> headings_;
    double words_ = 0;
};

// "Lista Potrąceń" - "&Tabelkowa".
class TfrmRepListaPotracenTabelka : public TfrmRepListaPozycjiBase {
    Q_OBJECT

public:
    explicit TfrmRepListaPotracenTabelka(QObject* owner = nullptr);
};

// "Lista Potrąceń" - "&Odcinkowa".
class TfrmRepListaPotracOdcinkowa : public TfrmRepListaPozycjiBase {
    Q_OBJECT

public:
    explicit TfrmRepListaPotracOdcinkowa(QObject* owner = nullptr);
};

// "Lista Dodatków" - "&Tabelkowa".
class TfrmRepListaDodatkowTabelka : public TfrmRepListaPozycjiBase {
    Q_OBJECT

public:
    explicit TfrmRepListaDodatkowTabelka(QObject* owner = nullptr);
};

// "Lista Dodatków" - "&Odcinkowa".
class TfrmRepListaDodatkowOdcinkowa : public TfrmRepListaPozycjiBase {
    Q_OBJECT

public:
    explicit TfrmRepListaDodatkowOdcinkowa(QObject* owner = nullptr);
};

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

// The civil-law contract (a row of FZlec): its thirteen types, the rules of
// a new contract and the checks of the contract editor, and the filters of
// the contract browser. Widget-free; the editor and the browser call it.

// The contract type of FZlec.TypUmowy, 0 to 12.
using TTypUmowy = int;
constexpr TTypUmowy TypUmowyCount = 13;
// The type offered only in working years up to 2003.
constexpr TTypUmowy TypZleceniePit8A = 7;
// The first of the flat-taxed dues of PIT-8A (9 to 12: benefits of former
// employees, dues of foreign persons, dividends, other flat-taxed dues),
// which are no contract of work for the firm.
constexpr TTypUmowy TypSwiadczenia = 9;

// One contract type: its code, the combo item and the tax-form item text.
class TTypZlecenia {
public:
    TTypZlecenia(TTypUmowy code, const QString& name, const QString& pitText)
        : Code(code)
        , Name(name)
        , PitText(pitText)
    {
    }
    const TTypUmowy Code;
    const QString Name;
    const QString PitText;
};

// The thirteen types in code order. FindByCode and FindByName return the
// last entry that matches (the name exactly, case-sensitive), nullptr when
// none does.
class TTypZleceniaList {
public:
    TTypZleceniaList();
    int count() const { return int(items_.size()); }
    const TTypZlecenia& at(int index) const { return *items_.at(size_t(index)); }
    const TTypZlecenia* FindByCode(TTypUmowy Code) const;
    const TTypZlecenia* FindByName(const QString& Name) const;
    // The combo items of a working year: every name, without "Zlecenie (PIT
    // 8A)" from 2004 on.
    QStringList ComboItems(int year) const;

private:
    std::vector<std::unique_ptr<TTypZlecenia>> items_;
};

// The hint of the type combo and of the label under it: PitText twice,
// joined by "|".
QString TypHint(const TTypZlecenia& type);

// DataDo of a new contract: the same day of the next month, or that month's
// last day when it is shorter.
QDate NewContractEnd(const QDate& start);

// The first failing check of "&Zatwierdź" in the contract editor, as the
// text of its information box; nullopt when the contract may be saved.
std::optional<QString> ContractSaveCheck(
    int pracownik, const QDate& dataOd, const QDate& dataDo, int rok, int miesiac);

// The message when the contract's value is lowered below its bills, or
// nullopt when the value is accepted (0 never restricts).
std::optional<QString> ContractValueCheck(double przychod, double billsSum);

// The WHERE clause and its bound values of a filter mode of the contract
// browser: 0 in force in the working month, 1 in force in the range
// [od, do_] (an invalid date reads as today), 2 entered in the working
// month; `dzial` 1 means every department. nullopt for any other mode.
struct ZlecFilter {
    QString where;
    QVariantMap params;
};
std::optional<ZlecFilter> ZlecFilterWhere(
    int mode, int rok, int miesiac, int dzial, QDate od, QDate do_);

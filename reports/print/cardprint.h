#pragma once

#include <QList>
#include <QStringList>
#include <functional>

class TfrmWydruku;

namespace reportprint {

// The printouts of one employee each that the employee register offers, of
// the working period (A_Rok, A_Miesiac).
enum class EmployeeCard {
    Salary, // "KARTA WYNAGRODZEŃ"
    CollectiveTax, // the collective tax card of employment
    ContractTax, // the tax card of contracts and bills
    OtherIncomeTax, // the tax card of other income
    MonthGridTax, // the tax card by months
    SicknessBenefit, // "KARTA ZASIŁKOWA"
    FamilyBenefit, // the card of family and nursing benefits
    MonthlyWorkingTime, // the month's record of working time
    YearlyWorkingTime, // the year's record of working time
    Leave, // "KARTA URLOPOWA", one report for all
    ZusStatement, // the employee's ZUS contributions of the year
    CollectedZusStatement, // the contributions collected, by list
    StoredPersonalData, // what the system keeps of the employee
};

// What a run of cards printed.
struct CardRun {
    int pages = 0; // pages added to the preview
    // The employees whose card printed as far as it could be filled, one
    // line each with the reason (the leave card).
    QStringList incomplete;
};

// The steps of one card kind, run for each employee.
struct CardSteps {
    // Prepares the card of Key_Person.
    std::function<void()> prepare;
    // Hands the card's report to the preview after each employee (or once
    // after the last, with addOnce).
    std::function<void()> add;
    // Closes the card's data after each employee; may be empty.
    std::function<void()> close = {};
    bool addOnce = false;
};

// The protocol of every card but the stored personal data: the firm's
// number; the preview's progress over `ids`, and for each in the given order
// Key_Person, the preparation, the report added, a step and the close step.
// The progress ends also when a preparation fails; its error is passed on.
void PrintForEmployees(TfrmWydruku& preview, const QList<int>& ids, const CardSteps& steps);

// `card` of each of `ids`, in the given order, added to `preview`.
CardRun PrintCards(TfrmWydruku& preview, EmployeeCard card, const QList<int>& ids);

} // namespace reportprint

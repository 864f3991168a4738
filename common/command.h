#pragma once

#include <QAction>
#include <QPointer>
#include <array>

// The shell actions a window asks for without knowing the main window: the
// printouts, transfers and documents the main window carries out over the
// rows of the window that asks. The main window creates one QAction per
// command it carries out and registers it in Commands() when it builds its
// menus; a window asks by emitting commandRequested(Command), which the main
// window connects when it creates the window. The main window registers an
// action for every command when it is built.
enum class Command {
    // The contract browser's printouts: the template editor, the documents of
    // the marked contracts from the template in SzablonFileName, the bills
    // (plain and for specific work) and the payout transfers of the marked
    // bills.
    ContractTemplateEditor,
    PrintMandateContracts,
    PrintSpecificWorkContracts,
    PrintBills,
    PrintSpecificWorkBills,
    PayoutTransfers,
    // The basic payroll list of the working month, as slips and as a table.
    PayrollListSlips,
    PayrollListTable,
    // The other payroll lists of the working month, each as slips and as a
    // table: the first additional list, the benefit list, the deductions and
    // the allowances.
    AdditionalListSlips,
    AdditionalListTable,
    BenefitListSlips,
    BenefitListTable,
    DeductionListSlips,
    DeductionListTable,
    AllowanceListSlips,
    AllowanceListTable,
    // The transfer of the working month's income-tax advances to the tax
    // office.
    TaxTransfer,
    // The employee register's list of its marked employees and their
    // monthly attendance list.
    EmployeeList,
    MonthlyAttendanceList,
    // The employee register's salary transfers and other documents, over its
    // marked employees, and the certificate of earnings of its one marked
    // employee; the documents from the template in SzablonFileName.
    SalaryTransfers,
    OtherEmployeeDocuments,
    EarningsCertificate,
    // The employee register's cards of its marked employees: the yearly
    // salary card; the tax cards collective of payroll income, of other
    // income and as a grid of months; the tax card of civil-law contract
    // income.
    SalaryCard,
    CollectiveTaxCard,
    OtherIncomeTaxCard,
    MonthGridTaxCard,
    ContractTaxCard,
    // The sickness benefit card and the family benefit card.
    SicknessBenefitCard,
    FamilyBenefitCard,
    // The monthly and the yearly working-time record.
    MonthlyWorkingTime,
    YearlyWorkingTime,
    // The leave card of all the marked employees in one report.
    LeaveCard,
    // The export of the leave-basis data of the employees the register
    // handed over (its persons table) to spreadsheet workbooks.
    LeaveBasisExport,
    // The ZUS contributions of each marked employee by list and bill, and
    // those collected from him month by month.
    EmployeeZusStatement,
    CollectedZusStatement,
    // What the firm keeps about each marked employee, one report each.
    StoredPersonalData,
    // The register browser's printouts over its marked rows, and the export
    // to the ZUS payer program.
    PrintPit2,
    PrintPit4,
    PrintPit8A,
    PrintPit8B,
    PrintPit11,
    PrintPit12,
    PrintPit40,
    EmploymentContract,
    NoticeOfChangedTerms,
    ContractTermination,
    WorkCertificate,
    ZusPayerExport,
};

// The action of each command. The registry does not own the actions; one
// that is destroyed leaves its command without an action.
class CommandRegistry {
public:
    // Replaces the action of `command`; null removes it.
    void setAction(Command command, QAction* action);
    QAction* action(Command command) const;
    // The command has an action and that action is enabled.
    bool isEnabled(Command command) const;
    // Triggers the action of `command`; false when it has none.
    bool trigger(Command command) const;

private:
    static constexpr std::size_t Count = std::size_t(Command::ZusPayerExport) + 1;
    std::array<QPointer<QAction>, Count> actions_;
};

// The program's one registry, filled by the main window.
CommandRegistry& Commands();

#pragma once

#include <QString>
#include <QStringList>

#include <span>

// What a step of the upgrade works on: a database, or the document templates
// of the program's folder (BIN/YD).
enum class UpgradeTarget { Administration, Dictionary, Firm, Templates };

// What the steps of one target did, each part a clause of the upgrade's
// report: what they changed, what they found for the user to look at and
// correct (changing nothing), and what they could not do.
struct UpgradeStepResult {
    QStringList done;
    QStringList toCheck;
    QStringList problems;
};

// One step that brings an installation's data up to this program. The
// administration program's upgrade runs them (RunUpgradeSteps); Zentara's
// start asks them what they would change (PendingUpgradeSteps), so that both
// know "older" alike.
struct UpgradeStep {
    UpgradeTarget target;
    // What the step would change in the target's folder, each part a clause
    // of the start's notice; none when it has nothing to do. Reads only.
    // Null for a step that only names what the user should check.
    QStringList (*pending)(const QString& folder);
    // Does it, in one transaction per database. Throws sys::Error when it
    // cannot; the target's later steps then wait for the next upgrade.
    UpgradeStepResult (*apply)(const QString& folder);
};

// Every step in the order the upgrade runs them. For each database its
// structure comes first (the tables and indexes the program's catalogue has
// that it lacks); then
// - the administration database: a firm without a tax type gets type 1;
// - the dictionary: its built-in rows (SeedBuiltInDictionary), the
//   certificate points of the built-in reasons (UpgradeCertificatePoints),
//   the tax offices' accounts (UpgradeTaxAccounts), and, to check, every
//   minimum wage lower than one in force before it;
// - a firm: the employee's tax account (UpgradeEmployeeTaxAccount), the years
//   without working days (UpgradeYearsWithoutWorkingDays), and, to check, a
//   firm option of sick pay other than EmployerSickPayDays;
// - the templates: UpdateDefaultTemplates.
std::span<const UpgradeStep> UpgradeSteps();

// Runs the steps of `target` on `folder` in order. A step that throws ends
// them, its error among the problems.
UpgradeStepResult RunUpgradeSteps(UpgradeTarget target, const QString& folder);

// What the steps of `target` would change in `folder`. A step that cannot
// tell (a database it cannot read, anything it throws) is passed over: the
// upgrade names its failure.
QStringList PendingUpgradeSteps(UpgradeTarget target, const QString& folder);

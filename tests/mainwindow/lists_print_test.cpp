/*
 * Prints payroll and personnel lists from their menu actions to PDF and looks for expected text in
 * the result. The fixture fills March 2004 for three employees; a table then names each action,
 * the window that owns it, the dialog it may open and the phrases its printout must hold. One loop
 * triggers the action, prints the shared preview frmWydruku to a file and reads that file back, so
 * the whole path from menu to paper is covered.
 */
#include "common/forms/wydruku.h"
#include "data/dm1.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/formkit.h"
#include "reports/lists/dlglistywyplat.h"
#include "reports/lists/dlgzestksg.h"
#include "tests/mainwindow/pdfprint.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QAction>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A month holding basic, additional, deduction, allowance and benefit amounts
// for three employees, printed from the real menus to PDF files through the
// preview's print button.
class ListsPrintTest : public mwtest::ShellTest {
protected:
    // The amounts are chosen so that totals can be told from single values: three deductions of 50
    // make the expected 150,00 zł, and three allowances of 120 make 360,00 zł. The payments
    // differ, being 1000, 2000 and 3000. The PESEL ends in the loop index, so Kowalski gets
    // 44051401350, the number looked for in the employee list.
    void addMonth()
    {
        const QString folder = inst.firmFolder(firmId);
        const char* names[][2] = {{"Kowalski", "Jan"}, {"Nowak", "Anna"}, {"Zieliński", "Adam"}};
        for (int i = 0; i < 3; ++i) {
            const QString surname = QString::fromUtf8(names[i][0]);
            const QString first = QString::fromUtf8(names[i][1]);
            addRow(folder, QStringLiteral("f0003Y&D"),
                {{QStringLiteral("ID"), i + 1}, {QStringLiteral("Nazwisko"), surname},
                    {QStringLiteral("ImiePierwsze"), first}, {QStringLiteral("Dzial"), 1},
                    {QStringLiteral("Pesel"), QStringLiteral("4405140135%1").arg(i)}});
            addRow(folder, QStringLiteral("f0001Y&D"),
                {{QStringLiteral("Pracownik"), i + 1}, {QStringLiteral("Rok"), 2004},
                    {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1},
                    {QStringLiteral("ImieNazwisko"), surname + QLatin1Char(' ') + first},
                    {QStringLiteral("Wyplata"), 1000 * (i + 1)}, {QStringLiteral("ZWyplata"), 10},
                    {QStringLiteral("DodatDowyplaty1"), 1},
                    {QStringLiteral("ListaDodatkowa1"), true},
                    {QStringLiteral("DodatPotracenie1"), 50},
                    {QStringLiteral("DodatDodatek1"), 120}, {QStringLiteral("ZWychowawczy"), 300},
                    {QStringLiteral("ZWyrownawczy"), 200}});
        }
    }

    // The owner is a parameter because some actions belong to the main window and others to the
    // register.
    QAction* item(QObject* owner, const char* name) const
    {
        return owner->findChild<QAction*>(QLatin1String(name));
    }
};

// One row of the table in the test below. An empty dialog function means that the action is
// expected to print without asking.
struct Printout {
    const char* item;
    bool fromRegister;
    // Answers the dialog the item opens before it prints, if any.
    std::function<void(test::ModalDriver&)> dialog;
    QStringList texts;
};

TEST_F(ListsPrintTest, EveryListPrintsToPdfFromTheMenus)
{
    startUp(2004, 3, 1);
    form->show();
    addMonth();
    // The month was written to the files after start-up, so the table is read again to pick up the
    // new rows.
    DM1->tblEtaty->refresh();
    form->Firma2Click();
    // Two of three employees marked in the register.
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    db::Dataset& persons = *frmBrowsePerson->DBPersonGrid->dataset();
    // Nowak, with id 2, is left unmarked. The lists started from the main window still cover all
    // three people, while the employee list from the register must leave her out.
    for (int id : {3, 1}) {
        ASSERT_TRUE(persons.locate(QStringLiteral("ID"), id));
        frmBrowsePerson->DBPersonGrid->setCurrentRowMarked(true);
    }

    // Builds the dialog answer for a given choice in the radio group. The kind is captured by
    // value at both levels, because the returned function is kept in the table and runs long after
    // this call has ended.
    const auto summaryOf = [](int kind) {
        return [kind](test::ModalDriver& driver) {
            driver.expect<TfrmDialogZestKsg>([kind](TfrmDialogZestKsg& d) {
                d.rgrpListy->setItemIndex(kind);
                d.bbnOK->click();
            });
        };
    };
    // Each entry runs as a separate step, in this order. The phrases tie a printout to its list
    // and month; in the attendance list, 31. Śr. is the last day of March 2004, a Wednesday.
    const QList<Printout> printouts = {
        {"Odcinkowa3", false, {},
            {QStringLiteral("Dodatkowa Lista Płac za miesiąc : MARZEC"),
                QStringLiteral("Kowalski Jan"), QStringLiteral("Strona : 1")}},
        {"Tabelkowapena2", false, {},
            {QStringLiteral("Dodatkowa Lista Płac za miesiąc : MARZEC"),
                QStringLiteral("Zieliński Adam"), QStringLiteral("Strona : 1")}},
        {"Odcinkowa5", false, {},
            {QStringLiteral("Lista potrąceń wypłat za miesiąc : MARZEC"),
                QStringLiteral("Łączna kwota potrąceń :"), QStringLiteral("150,00 zł")}},
        {"Tabelkowa5", false, {},
            {QStringLiteral("Lista potrąceń wypłat za miesiąc : MARZEC"),
                QStringLiteral("Nowak Anna"), QStringLiteral("150,00 zł")}},
        {"Odcinkowa7", false, {},
            {QStringLiteral("Lista dodatków za miesiąc : MARZEC"),
                QStringLiteral("Łączna kwota dodatków :"), QStringLiteral("360,00 zł")}},
        {"Tabelkowa6", false, {},
            {QStringLiteral("Lista dodatków za miesiąc : MARZEC"), QStringLiteral("Kowalski Jan"),
                QStringLiteral("360,00 zł")}},
        {"Odcinkowa9", false, {},
            {QStringLiteral("Lista zasiłkowa za miesiąc : MARZEC"), QStringLiteral("Wyrównawczy"),
                QStringLiteral("Nowak Anna")}},
        {"Tablekowa1", false, {},
            {QStringLiteral("Lista zasiłkowa za miesiąc : MARZEC"), QStringLiteral("SUMA zas."),
                QStringLiteral("Zieliński Adam")}},
        {"Odcinkowawgskadnikw1", false, {},
            {QStringLiteral("Kowalski Jan"), QStringLiteral("Zieliński Adam")}},
        {"Wypatyetatowe1", false,
            [](test::ModalDriver& driver) {
                driver.expect<TfrmDialogListyWyplat>(
                    [](TfrmDialogListyWyplat& d) { d.bbnOK->click(); });
            },
            {QStringLiteral("z listy etatowej [ x ], zasiłkowej [ ], dodatkowej [ ]"),
                QStringLiteral("Nowak Anna")}},
        {"Wszystkiewypaty1", false, summaryOf(2),
            {QStringLiteral("List podstawowych i dodatkowych"), QStringLiteral("RAZEM")}},
        {"ZestpracowzobniKCH1", false, {},
            {QStringLiteral(
                "ZESTAWIENIE PRACOWNIKÓW Z OBNIŻONĄ SKŁADKĄ NA UBEZPIECZENIE ZDROWOTNE")}},
        {"ListaPracownikw1", true, {},
            {QStringLiteral("Lista pracowników etatowych firmy :"),
                QStringLiteral("PESEL : 44051401350"), QStringLiteral("Strona : 1")}},
        {"Miesiczna1", true, {},
            {QStringLiteral("Lista obecności pracowników za miesiac :"), QStringLiteral("MARZEC"),
                QStringLiteral("31. Śr."), QStringLiteral("Zieliński Adam")}},
    };
    test::TempDir dir;
    for (const Printout& p : printouts) {
        // Names the action in each failure message, which would otherwise point at the same lines
        // for all the entries.
        SCOPED_TRACE(p.item);
        // The two windows are of different classes, and a conditional expression needs one common
        // type, hence the casts to QObject.
        QAction* action = item(
            p.fromRegister ? static_cast<QObject*>(frmBrowsePerson) : static_cast<QObject*>(form),
            p.item);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        {
            // The driver lives for one entry, so an answer left over from one dialog cannot be
            // taken by the next. It has to be armed before the trigger, which does not return
            // while the dialog is open.
            test::ModalDriver driver;
            if (p.dialog)
                p.dialog(driver);
            action->trigger();
        }
        // The same global preview serves each entry, so it is printed and read before the loop
        // moves on.
        ASSERT_NE(frmWydruku, nullptr);
        ASSERT_GT(frmWydruku->PageCount(), 0);
        const QString file = dir.file(QLatin1String(p.item) + QStringLiteral(".pdf"));
        mwtest::printPreviewToPdf(file);
        const QString printed = mwtest::pdfText(file);
        // The extracted text holds one form feed for each page, so this count shows that the whole
        // preview reached the file and not just its first page.
        EXPECT_EQ(printed.count(QLatin1Char('\f')), frmWydruku->PageCount());
        // The phrases are sought in the flattened text, since the layout of a printed page may
        // split them with extra spaces or line breaks.
        const QString text = mwtest::flat(printed);
        for (const QString& expected : p.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
    }
    // The employee list shows only the marked two.
    EXPECT_FALSE(mwtest::flat(mwtest::pdfText(dir.file(QStringLiteral("ListaPracownikw1.pdf"))))
                     .contains(QStringLiteral("Nowak")));
}

} // namespace

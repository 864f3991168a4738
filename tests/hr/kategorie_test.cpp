/*
 * Tests grouping employees at three levels: the SQL text of the group report, the dialog that
 * collects its criteria together with the printed report, and the card tab that edits assignments.
 * The fixture keeps groups, sub-groups, values and assignments as rows of one table and hands out
 * their ids. Dialog choices flow through Choice() into PrepareQuery() and then Prepare(), whose
 * pages are read back as text. Card changes are checked by querying the same table after each save
 * or delete.
 */
#include "tests/hr/cardfixture.h"

#include "common/widgets/dbtreeviewvrm.h"
#include "common/widgets/qvchecklistbox.h"
#include "hr/card/personinne.h"
#include "hr/groups/dlgrapgrupy.h"
#include "hr/groups/repzestawgrupy.h"
#include "platform/report/render.h"
#include "tests/support/reporttext.h"
#include "tests/support/screenshot.h"

namespace {

using cardtest::CardTest;
using ui::ModalResult;
using ui::MsgButton;

// Decodes UTF-8, so that Polish letters such as those in "Wstępne" compare correctly.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// A firm with the group "Szkolenia" (sub-groups BHP and Ppoż., values
// Okresowe and Wstępne) and three employees placed in it, the third without
// a value.
class KategorieTest : public CardTest {
protected:
    qint64 row(const QVariantMap& values) { return addFirmRow(QStringLiteral("F0019Y&D"), values); }
    // IDPracownika tells the kinds of row apart: -1 marks a group, -2 a sub-group, -3 a value, and
    // an employee's id marks an assignment. Who_Parent links the last three to their group.
    qint64 group(const char* name, int typ)
    {
        return row({{"Nazwa", text(name)}, {"Typ", typ}, {"IDPracownika", -1}});
    }
    qint64 child(qint64 parent, int kind, const char* name)
    {
        return row({{"Who_Parent", parent}, {"Nazwa", text(name)}, {"IDPracownika", kind}});
    }
    // ID_Wartosci holds the sub-group, while the value goes to ID_Dodaaatkowe. Passing an invalid
    // QVariant creates an assignment without a value.
    qint64 assign(qint64 parent, qint64 person, qint64 subgroup, const QVariant& value)
    {
        return row({{"Who_Parent", parent}, {"IDPracownika", person}, {"ID_Wartosci", subgroup},
            {"ID_Dodaaatkowe", value},
            {"Nazwa",
                yd->scalar(QStringLiteral("SELECT Nazwa FROM \"F0019Y&D\" WHERE ID = :id"),
                    {{QStringLiteral("id"), subgroup}}, firm)}});
    }
    void firmWithGroup()
    {
        szkolenia = group("Szkolenia", 65);
        bhp = child(szkolenia, -2, "BHP");
        ppoz = child(szkolenia, -2, "Ppoż.");
        // Wstępne is added before Okresowe on purpose of order: the dialog test expects Okresowe
        // first, which creation order would not give.
        wstepne = child(szkolenia, -3, "Wstępne");
        okresowe = child(szkolenia, -3, "Okresowe");
        adamski = addEmployee({.nazwisko = QStringLiteral("ADAMSKI")});
        borek = addEmployee({.nazwisko = QStringLiteral("BOREK")});
        cichy = addEmployee({.nazwisko = QStringLiteral("CICHY")});
        assign(szkolenia, adamski, bhp, wstepne);
        assign(szkolenia, borek, ppoz, okresowe);
        assign(szkolenia, cichy, bhp, QVariant());
    }
    // These stay 0 until firmWithGroup() runs; a test that skips it must not use them as row ids.
    qint64 szkolenia = 0, bhp = 0, ppoz = 0, wstepne = 0, okresowe = 0;
    qint64 adamski = 0, borek = 0, cichy = 0;
};

TEST(GroupReportSqlTest, TickedSubgroupsAndValuesBecomeAlternativesInListOrder)
{
    GroupReportChoice choice;
    choice.bySubgroups = true;
    // Descending ids show that the given order is kept; sorted output would put 2 before 3.
    choice.subgroupIds = {3, 2};
    choice.byValues = true;
    choice.valueIds = {5, 4};
    const QStringList lines = GroupReportSql(choice);
    // The 11 lines are two opening lines, four for each of the two bracketed conditions, and the
    // ORDER BY.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("(d2.ID = d1.ID_Dodaaatkowe) ")));
    EXPECT_EQ(lines.mid(2, 8),
        (QStringList{QStringLiteral("AND ("), QStringLiteral("(d1.ID_Wartosci = 3)"),
            QStringLiteral("OR (d1.ID_Wartosci = 2)"), QStringLiteral(")"), QStringLiteral("AND ("),
            QStringLiteral("(d1.ID_Dodaaatkowe = 5)"), QStringLiteral("OR (d1.ID_Dodaaatkowe = 4)"),
            QStringLiteral(")")}));
    EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY d1.Nazwa,d2.Nazwa,d.Nazwisko,d.ImiePierwsze"));
    // With no filters both AND blocks drop out, leaving 3 lines, and the second line loses its
    // trailing space.
    const QStringList plain = GroupReportSql(GroupReportChoice{});
    EXPECT_EQ(plain.size(), 3);
    EXPECT_TRUE(plain[1].endsWith(QStringLiteral("(d2.ID = d1.ID_Dodaaatkowe)")));
}

TEST_F(KategorieTest, TheDialogChecksItsChoiceAndTheReportListsOnlyAssignmentsWithAValue)
{
    firmWithGroup();
    open();
    const ui::FormPtr<TfrmDlgRapGrupy> dialog = ui::makeForm<TfrmDlgRapGrupy>(nullptr);
    TfrmDlgRapGrupy& d = *dialog;
    EXPECT_FALSE(d.bbnOK->isEnabled());
    EXPECT_FALSE(d.clbPodgrupy->isEnabled());
    EXPECT_FALSE(d.deDataOd->isEnabled());
    // Choosing the group fills both check lists and unlocks OK; before that the dialog has nothing
    // to report on.
    d.DBLookupComboBox3->setCurrentIndex(0);
    EXPECT_TRUE(d.bbnOK->isEnabled());
    ASSERT_EQ(d.clbPodgrupy->count(), 2);
    EXPECT_EQ(d.clbPodgrupy->item(1)->text(), text("Ppoż."));
    EXPECT_EQ(d.clbWartosci->item(0)->text(), text("Okresowe")) << "sorted by name";

    d.rbPodgrupy->setChecked(true);
    EXPECT_TRUE(d.clbPodgrupy->isEnabled());
    d.rbWybraneWartosci->setChecked(true);
    // A sub-group is ticked but no value, so the value message must appear. The next block
    // reverses the ticks to reach the sub-group message.
    d.clbPodgrupy->item(0)->setCheckState(Qt::Checked);
    {
        test::MessageResponder messages;
        messages.expect(text("Błąd !!! Nie została zaznaczona żadna wartość."));
        d.bbnOK->click();
    }
    // None means the refused click left the dialog open for correction.
    EXPECT_EQ(d.modalResult(), ModalResult::None);
    d.clbPodgrupy->item(0)->setCheckState(Qt::Unchecked);
    d.clbWartosci->item(1)->setCheckState(Qt::Checked);
    {
        test::MessageResponder messages;
        messages.expect(text("Błąd !!! Nie została zaznaczona żadna podgrupa."));
        d.bbnOK->click();
    }
    EXPECT_EQ(d.modalResult(), ModalResult::None);
    // Without the sub-group restriction the missing sub-group tick no longer matters, and the
    // ticked value alone is enough for OK.
    d.rbWszystkieOsoby->setChecked(true);
    d.bbnOK->click();
    EXPECT_EQ(d.modalResult(), ModalResult::OK);
    d.rbZaOkres->setChecked(true);
    EXPECT_TRUE(d.btnSpojnik->isEnabled());
    test::keepScreenshot(&d, QStringLiteral("TfrmDlgRapGrupy"));

    // Value "Wstępne" ticked: only ADAMSKI.
    TfrmRepZestawGrupy report;
    report.PrepareQuery(d.Choice());
    EXPECT_EQ(test::itemTexts(report.Prepare(), QStringLiteral("qrdbNazwisko")),
        QStringList{QStringLiteral("ADAMSKI")});
    // Everybody: CICHY has no value and is never listed.
    d.rbWszystkieWartosci->setChecked(true);
    report.PrepareQuery(d.Choice());
    const report::Document pages = report.Prepare();
    EXPECT_EQ(test::itemTexts(pages, QStringLiteral("qrdbNazwisko")),
        (QStringList{QStringLiteral("ADAMSKI"), QStringLiteral("BOREK")}));
    // ADAMSKI is in BHP and BOREK in Ppoż., one person each; continuous numbering would give "1."
    // and "2.".
    EXPECT_EQ(test::itemTexts(pages, QStringLiteral("qrlLp")),
        (QStringList{QStringLiteral("1."), QStringLiteral("1.")}))
        << "the number restarts in every sub-group";
    const QString printed = test::reportText(pages);
    EXPECT_TRUE(printed.contains(text("Wykaz osób należących do grupy :")));
    EXPECT_TRUE(printed.contains(text("Szkolenia")));
    EXPECT_FALSE(printed.contains(text("Brak osób spełniających to kryterium")));
    // The PDF is written only when the variable names a directory, so an ordinary run leaves no
    // file.
    if (const QByteArray dir = qgetenv("ZENTARA_SCREENSHOT_DIR"); !dir.isEmpty())
        report::writePdf(
            pages, QString::fromLocal8Bit(dir) + QStringLiteral("/TfrmRepZestawGrupy.pdf"));
    // Sub-group Ppoż. with value Wstępne: nobody.
    d.rbPodgrupy->setChecked(true);
    // The two filters must hold together: BOREK matches only the sub-group and ADAMSKI only the
    // value, so joining them with OR would list both.
    d.clbPodgrupy->item(1)->setCheckState(Qt::Checked);
    d.rbWybraneWartosci->setChecked(true);
    d.clbWartosci->item(0)->setCheckState(Qt::Unchecked);
    d.clbWartosci->item(1)->setCheckState(Qt::Checked);
    report.PrepareQuery(d.Choice());
    EXPECT_TRUE(
        test::reportText(report.Prepare()).contains(text("Brak osób spełniających to kryterium")));
}

TEST_F(KategorieTest, TheGroupListDropsDownAtMostEightRows)
{
    open();
    for (const auto& [groups, rows] : {std::pair{5, 5}, std::pair{12, 8}}) {
        // Clears the previous pass, otherwise the second one would have 17 groups instead of 12.
        yd->execSql(QStringLiteral("DELETE FROM \"F0019Y&D\""), {}, firm);
        for (int i = 0; i < groups; ++i)
            group("G", 0);
        // The dialog is created after the rows, anew in each pass, so its list reflects the
        // current group count: 5 groups give 5 rows, 12 are capped at 8.
        const ui::FormPtr<TfrmDlgRapGrupy> dialog = ui::makeForm<TfrmDlgRapGrupy>(nullptr);
        EXPECT_EQ(dialog->DBLookupComboBox3->maxVisibleItems(), rows) << groups;
    }
}

TEST_F(KategorieTest, TheCardTabPlacesTheEmployeeInAGroup)
{
    firmWithGroup();
    const qint64 ochrona = group("Ochrona", 16);
    const qint64 straz = child(ochrona, -2, "Straż");
    open();
    selectInRegister(adamski);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        EXPECT_FALSE(f.pgcPerson->isTabVisible(f.pgcPerson->indexOf(f.tsInne)));
        PersonInne& tab = *f.personInne;
        // The tab is hidden in the card, so its show handler is called directly to load the tree.
        tab.tbsInneShow();
        // Ochrona appears too, although the employee has no assignment in it yet.
        EXPECT_EQ(tab.tvKryteria->topLevelItemCount(), 2);
        // The group "Szkolenia" holds the employee's own assignment only.
        QTreeWidgetItem* szk = tab.tvKryteria->nodeOf(szkolenia);
        // A fatal ASSERT macro expands to a plain return, which does not compile in a lambda
        // returning a ModalResult; hence the manual failure and early exit, which also protects
        // child(0) below.
        if (!szk || szk->childCount() != 1) {
            ADD_FAILURE() << "the group holds the employee's own assignment only";
            return ModalResult::Cancel;
        }
        tab.tvKryteria->setCurrentItem(szk->child(0));
        EXPECT_EQ(tab.lblPodgrupa->text(), QStringLiteral("BHP"));
        EXPECT_EQ(tab.lblWartosc->text(), text("Wstępne"));
        EXPECT_TRUE(tab.btnEditKadry->isEnabled());
        EXPECT_FALSE(tab.btnDodajKadry->isEnabled());

        // Editing moves the tree to the group and enables by its Typ 65.
        tab.btnEditKadry->click();
        EXPECT_EQ(tab.tblKryteriaKadrowe.fieldByName(QStringLiteral("ID")).asInteger(), szkolenia);
        // isVisible() is false while a parent is hidden, as this tab is, so the explicit hidden
        // flag decides.
        EXPECT_TRUE(tab.gbxEdycja->isVisible() || !tab.gbxEdycja->isHidden());
        EXPECT_TRUE(tab.cbWartosc->isEnabled());
        EXPECT_TRUE(tab.deDataOd->isEnabled());
        EXPECT_TRUE(tab.deDataDo->isEnabled());
        // Writes the field of the edited record directly instead of going through the combo box;
        // BitBtn9 then saves it.
        tab.tblKryteriaEdit.fieldByName(QStringLiteral("ID_Wartosci")).setValue(ppoz);
        tab.BitBtn9->click();
        EXPECT_TRUE(tab.gbxEdycja->isHidden());
        // Looking up by employee alone works here because ADAMSKI still has a single assignment.
        EXPECT_EQ(yd->scalar(QStringLiteral("SELECT Nazwa FROM \"F0019Y&D\" WHERE "
                                            "IDPracownika = :p"),
                        {{QStringLiteral("p"), adamski}}, firm)
                      .toString(),
            text("Ppoż."))
            << "the assignment takes the chosen sub-group's name";

        // A group of Typ 16: only the start date; no sub-group chosen is refused.
        tab.tvKryteria->setCurrentItem(tab.tvKryteria->nodeOf(ochrona));
        EXPECT_EQ(tab.lblGrupa->text(), QStringLiteral("Ochrona"));
        EXPECT_TRUE(tab.lblWartosc->isHidden());
        tab.btnDodajKadry->click();
        EXPECT_FALSE(tab.cbWartosc->isEnabled());
        EXPECT_TRUE(tab.deDataOd->isEnabled());
        EXPECT_FALSE(tab.deDataDo->isEnabled());
        {
            test::MessageResponder messages;
            messages.expect(text("Uwaga !!! Nie została wybrana podgrupa."));
            tab.BitBtn9->click();
        }
        // After the refusal the edit box stays open, so the same new record can be completed and
        // saved.
        EXPECT_FALSE(tab.gbxEdycja->isHidden());
        tab.tblKryteriaEdit.fieldByName(QStringLiteral("ID_Wartosci")).setValue(straz);
        tab.BitBtn9->click();
        // One assignment in Szkolenia plus the new one in Ochrona; the refused attempt added no
        // row.
        EXPECT_EQ(
            count(QStringLiteral("F0019Y&D"), QStringLiteral("IDPracownika = %1").arg(adamski)), 2);
        // The tab is hidden in the card; shown for the picture only.
        f.pgcPerson->setTabVisible(f.pgcPerson->indexOf(f.tsInne), true);
        f.pgcPerson->setCurrentWidget(f.tsInne);
        test::keepScreenshot(&f, QStringLiteral("TfrmEditPerson_Inne"));

        // "&Usuń" asks first.
        tab.tvKryteria->setCurrentItem(tab.tvKryteria->nodeOf(ochrona)->child(0));
        {
            test::MessageResponder messages;
            messages.expect(text("Usunąć podświetloną grupę"), MsgButton::No);
            tab.btnKrytUsun->click();
        }
        // Answering No must leave both assignments in place.
        EXPECT_EQ(
            count(QStringLiteral("F0019Y&D"), QStringLiteral("IDPracownika = %1").arg(adamski)), 2);
        {
            test::MessageResponder messages;
            messages.expect(text("Usunąć podświetloną grupę"), MsgButton::Yes);
            tab.btnKrytUsun->click();
        }
        // Only the Ochrona assignment goes; the one in Szkolenia remains.
        EXPECT_EQ(
            count(QStringLiteral("F0019Y&D"), QStringLiteral("IDPracownika = %1").arg(adamski)), 1);
        return ModalResult::Cancel;
    });
}

TEST_F(KategorieTest, WithoutGroupsNothingCanBeAdded)
{
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("KOWAL")});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        f.personInne->tbsInneShow();
        // The responder must exist before the handler runs, since the message appears during that
        // call.
        test::MessageResponder messages;
        messages.expect(text("Brak zdefiniowanych kryteriów kadrowych"));
        f.personInne->btnDodajKadryClick();
        return ModalResult::Cancel;
    });
}

} // namespace

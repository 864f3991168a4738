/*
 * Hosts the register browser in a real main window with an MDI area, on the database of the base
 * fixture. A test adds rows through the add helpers, calls open() for a browse kind and reads the
 * grid through titles() and cell(). The form and its kind travel through the globals frmMyBrowse
 * and BrowseKind, so one browser is open at a time.
 */
#pragma once

#include "app/registereditors.h"
#include "framework/brbank.h"
#include "tests/data/dmprx_fixture.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace brtest {

// The register browser in an MDI frame on a real installation.
class BrowserTest : public dmtest::RegisterModuleTest {
protected:
    // The links are saved and emptied before LinkRegisterBrowser() runs, so a test does not
    // inherit links from an earlier one. The destructor puts the saved ones back.
    BrowserTest()
    {
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1000, 600);
        window.show();
        saved = MyBrowseLinks;
        MyBrowseLinks = {};
        LinkRegisterBrowser();
    }
    ~BrowserTest() override
    {
        if (frmMyBrowse)
            frmMyBrowse->free();
        frmMyBrowse = nullptr;
        MyBrowseLinks = saved;
        ui::setMdiArea(nullptr);
    }

    // Closes an open browser as the user does, then opens the kind.
    TfrmMyBrowse& open(TBrowseKind kind)
    {
        // The deferred deletion is delivered here, so the old form is gone before the next one
        // takes over frmMyBrowse. References from an earlier open() dangle afterwards.
        if (frmMyBrowse) {
            frmMyBrowse->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        BrowseKind = kind;
        frmMyBrowse = ui::createForm<TfrmMyBrowse>();
        frmMyBrowse->show();
        return *frmMyBrowse;
    }
    QStringList titles(TfrmMyBrowse& b)
    {
        QStringList t;
        for (int i = 0; i < b.DBbankGrid->columnCount(); ++i)
            t << b.DBbankGrid->column(i)->title();
        return t;
    }
    QString cell(TfrmMyBrowse& b, int row, const QString& field)
    {
        // The model wants a column number, so the column found by field is looked up by position.
        // A missing column gives the marker text, which differs from an empty cell.
        ui::GridColumn* c = b.DBbankGrid->columnByField(field);
        for (int i = 0; i < b.DBbankGrid->columnCount(); ++i)
            if (b.DBbankGrid->column(i) == c)
                return b.DBbankGrid->datasetModel()->index(row, i).data().toString();
        return QStringLiteral("<brak kolumny>");
    }
    void addBank(const QString& nazwa)
    {
        addDictionaryRow(QStringLiteral("d0001Y&D"),
            {{QStringLiteral("Nazwa"), nazwa}, {QStringLiteral("Oddzial"), QStringLiteral("O/1")}});
    }
    void addOffice(const QString& nazwa)
    {
        addDictionaryRow(QStringLiteral("d0015Y&D"), {{QStringLiteral("Nazwa"), nazwa}});
    }
    void addDeclaration(TBrowseKind kind, int rok, const QString& nazwa)
    {
        addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), nazwa}, {QStringLiteral("Rok"), rok},
                {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Typ"), PitTypOfBrowseKind(kind)},
                {QStringLiteral("Pracownik"), 0},
                {QStringLiteral("ImieNazwisko"), QStringLiteral("KOWALSKI Jan")}});
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    RegisterBrowserLinks saved;
};

// Rows of the HR tree: categories (IDPracownika -1) and their elements (-2).
class HrBrowserTest : public BrowserTest {
protected:
    int addHr(int parent, int kind, const QString& nazwa)
    {
        QVariantMap row{{QStringLiteral("IDPracownika"), kind}, {QStringLiteral("Nazwa"), nazwa}};
        // A parent of 0 leaves Who_Parent unset, which makes the row a root.
        if (parent)
            row.insert(QStringLiteral("Who_Parent"), parent);
        return int(addFirmRow(QStringLiteral("F0019Y&D"), row));
    }
    // A name that finds no widget counts as disabled.
    bool enabled(TfrmMyBrowse& b, const char* name)
    {
        auto* w = b.findComponent<QWidget>(QLatin1String(name));
        return w && w->isEnabled();
    }
};

} // namespace brtest

#pragma once

#include "common/forms/baseforms.h"
#include "hr/groups/repzestawgrupy.h"
#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dblookupcombo.h"

#include <QList>
#include <QPushButton>
#include <QRadioButton>

class TQvCheckListBox;

// "Zestawienie dla grupy ....": the group of the group report, its sub-groups
// and values, all or ticked ones. The time condition can be set but the
// report does not read it.
class TfrmDlgRapGrupy : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgRapGrupy(QWidget* owner = nullptr);
    ~TfrmDlgRapGrupy() override;

    db::TableDataset tblGrupy{QStringLiteral("tblGrupy")};
    db::TableDataset tblPodgrupy{QStringLiteral("tblPodgrupy")};
    db::TableDataset tblWartosci{QStringLiteral("tblWartosci")};
    db::DataSource* srcGrupy;
    ui::DbLookupComboBox* DBLookupComboBox3; // "Grupa :"
    QRadioButton* rbWszystkieOsoby; // "Wszystkie osoby z grupy "
    QRadioButton* rbPodgrupy; // "Należące do podgrupy"
    TQvCheckListBox* clbPodgrupy;
    QRadioButton* rbWszystkieWartosci; // "Wszystkie wartości"
    QRadioButton* rbWybraneWartosci; // "Wybrane wartości"
    TQvCheckListBox* clbWartosci;
    QRadioButton* rbWszystkie; // "Wszystkie"
    QRadioButton* rbZaOkres; // "Za okres"
    QPushButton* btnOperatorOd; // ">="
    QPushButton* btnSpojnik; // "I"
    QPushButton* btnOperatorDo; // "<="
    ui::DateEdit* deDataOd;
    ui::DateEdit* deDataDo;

    // A group was chosen: its sub-groups and values, sorted by name.
    void GroupChanged();
    void bbnOKClick();
    // What the report lists.
    GroupReportChoice Choice() const;

private:
    struct Item {
        qint64 id;
        QString name;
    };
    static QList<Item> sortedItems(db::TableDataset& table, const QString& filter);
    void fillList(TQvCheckListBox* list, const QList<Item>& items);
    void setListEnabled(TQvCheckListBox* list, bool enabled);
    void setPeriodEnabled(bool enabled);

    QList<Item> podgrupy_;
    QList<Item> wartosci_;
};

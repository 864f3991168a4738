/*
 * Shows one year's tax bands as a grid of amounts bound to a single dataset row and keeps that row
 * in edit or insert state while the form is open. The constructor builds the controls and hooks up
 * the handlers, and FormCreate then finds the row and attaches the data source. Each change the
 * source reports recomputes the unbound lower thresholds from the upper ones. The OK handler
 * checks and posts the row, the cancel handler drops it, and destruction closes the datasets.
 */
#include "framework/stopypod.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "framework/edslownik.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/repair.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/numericedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QColor yellow(255, 255, 0);

// Changes only the Base colour in a copy of the palette, so the control's other colours stay. The
// read-only state is set separately by the callers, which must keep both in step.
void colour(QWidget* edit, bool editable)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, editable ? QColor(Qt::white) : yellow);
    edit->setPalette(p);
}

} // namespace

TfrmEditStopyPodatk::TfrmEditStopyPodatk(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmEditStopyPodatk"));
    setWindowTitle(QStringLiteral("Edycja stóp podatkowych ..."));
    lblCaption->setText(QStringLiteral("STOPY PODATKOWE"));
    dsEdit = new db::DataSource(nullptr, this);
    // The button carries no result of its own: the form gets Yes only at the end of btnOKClick,
    // after the checks and the post.
    btnOK->setModalResult(ui::ModalResult::None);
    setCancelButton(btnAnuluj);
    auto* grid = new QGridLayout(pnlCenter);
    const char* titles[] = {"Dolny próg [zł]", "Górny próg [zł]", "Stawka [%]", "Plus kwota [zł]"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(ui::label(pnlCenter, QString::fromUtf8(titles[c])), 0, c);
    auto numeric = [this](const QString& name, const QString& field) {
        auto* edit = new ui::DbNumericEdit(pnlCenter);
        edit->setObjectName(name);
        edit->setDataSource(dsEdit);
        edit->setDataField(field);
        return edit;
    };
    // Indexes run from 0 but object and field names from 1, so k = 0 binds Stopa_1, Proc_1 and
    // PlusKwota_1.
    for (int k = 0; k < 5; ++k) {
        const QString n = QString::number(k + 1);
        edtDolnyProg[size_t(k)] = ui::lineEdit(pnlCenter, "");
        edtDolnyProg[size_t(k)]->setObjectName(QStringLiteral("edtDolnyProg_") + n);
        edtDolnyProg[size_t(k)]->setReadOnly(true);
        edtDolnyProg[size_t(k)]->setFocusPolicy(Qt::NoFocus);
        edtDolnyProg[size_t(k)]->setAlignment(Qt::AlignRight);
        colour(edtDolnyProg[size_t(k)], false);
        edtStopa[size_t(k)]
            = numeric(QStringLiteral("edtStopa_") + n, QStringLiteral("Stopa_") + n);
        edtProc[size_t(k)] = numeric(QStringLiteral("edtProc_") + n, QStringLiteral("Proc_") + n);
        edtPlusKwota[size_t(k)]
            = numeric(QStringLiteral("edtPlusKwota_") + n, QStringLiteral("PlusKwota_") + n);
        const QWidget* row[] = {edtDolnyProg[size_t(k)], edtStopa[size_t(k)], edtProc[size_t(k)],
            edtPlusKwota[size_t(k)]};
        for (int c = 0; c < 4; ++c) {
            QWidget* w = const_cast<QWidget*>(row[c]);
            grid->addWidget(w, k + 1, c);
            // The fifth row is built and bound though hidden, because FormShow and
            // ObliczDolneProgi run over all five indexes.
            w->setVisible(k < 4);
        }
    }
    edtStopawolna = numeric(QStringLiteral("edtStopawolna"), QStringLiteral("Stopawolna"));
    lblStopawolna = ui::label(pnlCenter, QStringLiteral("Kwota wolna od podatku :"));
    grid->addWidget(lblStopawolna, 6, 0);
    grid->addWidget(edtStopawolna, 6, 1);
    lblStopawolna->hide();
    edtStopawolna->hide();
    grid->setRowStretch(7, 1);
    // The last band's upper threshold is a ten-digit amount ("1 000 000 000,00 zł"):
    // every amount column shows it whole.
    const int amountWidth
        = fontMetrics().horizontalAdvance(QStringLiteral("0 000 000 000,00 zł")) + 16;
    for (int k = 0; k < 5; ++k) {
        edtDolnyProg[size_t(k)]->setMinimumWidth(amountWidth);
        edtStopa[size_t(k)]->setMinimumWidth(amountWidth);
    }
    // The size hint is taken after the widths above are set, so the window grows past 520 by 260
    // when the amounts need it.
    resize(QSize(520, 260).expandedTo(minimumSizeHint()));

    connect(dsEdit, &db::DataSource::dataChanged, this, [this] { ObliczDolneProgi(); });
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditStopyPodatk::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditStopyPodatk::btnAnulujClick);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    // The scale is one screen of amounts: Escape leaves it as "Anuluj" does,
    // from wherever the focus stands.
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        // The keypad flag is masked out before the test, while Escape with Shift, Ctrl or Alt goes
        // on to FormKeyDown.
        if (key == Qt::Key_Escape && (shift & ~Qt::KeypadModifier) == Qt::NoModifier) {
            key = 0;
            btnAnuluj->click();
            return;
        }
        FormKeyDown(key, shift);
    };
}

// Uses the browse dataset only to learn whether the record it stands on is for A_Rok, then moves
// the data source to the edit dataset. The year has to be read before that switch, since it
// decides between editing and appending.
void TfrmEditStopyPodatk::FormCreate()
{
    db::Dataset* browse = DmPrcGetBrowseSrc();
    dsEdit->setDataset(browse);
    DmPrcOpenBrowse();
    const bool yearExists = browse && !browse->isEmpty()
        && browse->fieldByName(QStringLiteral("Rok")).asInteger() == A_Rok;
    dsEdit->setDataset(DmPrcGetEditSrc());
    // Only the working year's row is ever edited here.
    if (yearExists)
        DmPrcEdit();
    else
        DmPrcAppend();
    ObliczDolneProgi();
}

void TfrmEditStopyPodatk::FormShow()
{
    TfrmEditSzablon::FormShow();
    const int rok = dsEdit->dataset()->fieldByName(QStringLiteral("Rok")).asInteger();
    for (int k = 0; k < 5; ++k) {
        // Band 1 takes a plus amount in every year, band 2 only after 2016: a row for 2016 opens
        // one such field, a row for 2017 two.
        const bool editable = k == 0 || (k == 1 && rok > 2016);
        edtPlusKwota[size_t(k)]->setReadOnly(!editable);
        colour(edtPlusKwota[size_t(k)], editable);
    }
}

void TfrmEditStopyPodatk::FormDestroy()
{
    // Every opening re-reads the table and finds the working year's row again.
    db::ignoreOrdinaryErrors([] { DmPrcClose(); });
}

void TfrmEditStopyPodatk::ObliczDolneProgi()
{
    // The signal is connected in the constructor, before FormCreate attaches a dataset, so a
    // missing or closed one must be tolerated here.
    db::Dataset* row = dsEdit->dataset();
    if (!row || !row->isActive())
        return;
    for (int k = 0; k < 5; ++k) {
        double lower = 0;
        if (k > 0) {
            // The zero-based k is also the one-based number of the band before: for k = 1 the
            // field is Stopa_1, and an upper threshold of 1000 there makes band 2 start at 1000.
            const db::Field& upper = row->fieldByName(QStringLiteral("Stopa_%1").arg(k));
            if (!upper.isNull())
                lower = upper.asFloat();
        }
        edtDolnyProg[size_t(k)]->setText(sys::formatFloat(lower, QStringLiteral(",0.00")));
    }
}

void TfrmEditStopyPodatk::btnOKClick()
{
    // Asks the bound controls to hand over what was typed, so the checks below see the current
    // values and not those from before the last keystrokes.
    emit dsEdit->updateData();
    const db::DatasetState state = DmPrcGetState();
    // With no edit pending there is nothing to check or post, and the form still closes with Yes.
    if (state == db::DatasetState::Edit || state == db::DatasetState::Insert) {
        for (int k = 0; k < 4; ++k)
            RequireRange(edtProc[size_t(k)],
                dsEdit->dataset()->fieldByName(QStringLiteral("Proc_%1").arg(k + 1)).asFloat(), 0,
                100, QStringLiteral("Stawka podatku musi mieścić się w przedziale od 0 do 100 %."));
        // Written on every save, so an edited row and an appended one both end up under the
        // working year.
        dsEdit->dataset()->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        DmPrcPost();
    }
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditStopyPodatk::btnAnulujClick()
{
    DmPrcCancel();
}

#include "hr/edus.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "hr/dictedit.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

std::array<QString, 4> DerivedTaxAccounts(const QString& konto1)
{
    const QString prefix = konto1.left(konto1.size() - 1);
    return {prefix + QLatin1Char('2'), prefix + QLatin1Char('3'), prefix + QLatin1Char('5'),
        prefix + QLatin1Char('7')};
}

TfrmEditUS::TfrmEditUS(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmEditUS"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Urząd Skarbowy ]"));
    lblCaption->setText(QStringLiteral("URZĄD SKARBOWY"));
    auto* source = new db::DataSource(DmPrcGetEditSrc(), this);
    auto* g = new QGridLayout(pnlCenter);
    edNazwa = DictionaryEditRow(
        g, source, "edNazwa", QStringLiteral("Nazwa :"), QStringLiteral("Nazwa"), 300);
    edOddzial = DictionaryEditRow(
        g, source, "edOddzial", QStringLiteral("Oddział :"), QStringLiteral("Oddzial"), 220);
    edUlica = DictionaryEditRow(
        g, source, "edUlica", QStringLiteral("Ulica :"), QStringLiteral("Ulica"), 260);
    edDom
        = DictionaryEditRow(g, source, "edDom", QStringLiteral("Dom :"), QStringLiteral("Dom"), 80);
    edKodPocztowy = DictionaryEditRow(g, source, "edKodPocztowy", QStringLiteral("Kod pocz.:"),
        QStringLiteral("KodPocztowy"), 80);
    edMiasto = DictionaryEditRow(
        g, source, "edMiasto", QStringLiteral("Miasto :"), QStringLiteral("Miasto"), 220);
    edBankNazwa = DictionaryEditRow(
        g, source, "edBankNazwa", QStringLiteral("Bank :"), QStringLiteral("BankNazwa"), 300);
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = QByteArray("edKonto") + QByteArray::number(i + 1);
        edKonto[size_t(i)] = DictionaryEditRow(g, source, name.constData(),
            QStringLiteral("Konto %1 :").arg(i + 1), QStringLiteral("Konto%1").arg(i + 1), 220);
    }
    edIDGX = DictionaryEditRow(
        g, source, "edIDGX", QStringLiteral("Nr w GX :"), QStringLiteral("IDGX"), 80);
    edKodUS = DictionaryEditRow(
        g, source, "edKodUS", QStringLiteral("Kod US :"), QStringLiteral("KOD_US"), 80);
    resize(520, 520);
    setKeyPreview(true);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onActivate = [this] { edNazwa->setFocus(); };
    connect(edKonto[0], &QLineEdit::editingFinished, this, ui::guarded([this] { edKonto1Exit(); }));
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditUS::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditUS::btnAnulujClick);
}

void TfrmEditUS::ShowAdd()
{
    DmPrcAppend();
    showModal();
}

void TfrmEditUS::ShowEdit()
{
    DmPrcEdit();
    showModal();
}

void TfrmEditUS::edKonto1Exit()
{
    const db::DatasetState state = DmPrcGetState();
    if (state != db::DatasetState::Edit && state != db::DatasetState::Insert)
        return;
    db::Dataset* edit = DmPrcGetEditSrc();
    const auto accounts = DerivedTaxAccounts(edKonto[0]->text().trimmed());
    for (int i = 0; i < 4; ++i)
        edit->fieldByName(QStringLiteral("Konto%1").arg(i + 2)).setAsString(accounts[size_t(i)]);
}

void TfrmEditUS::btnOKClick()
{
    setModalResult(ui::ModalResult::None);
    // Leaving the focused field writes what was typed into the record.
    btnOK->setFocus();
    // An empty number counts as 0: the export needs a number either way.
    if (DmPrcGetEditSrc()->fieldByName(QStringLiteral("IDGX")).asInteger() == 0
        && AskYesNo(QStringLiteral("Proszę  wypełnic pole nr w GX.\rPole to jest niezbędne do "
                                   "poprawnego eksporu danych do programu GX\r\rCzy chcesz "
                                   "nadać nr GX ?"))
            == ui::MsgButton::Yes) {
        edIDGX->setFocus();
        return;
    }
    const db::DatasetState state = DmPrcGetState();
    if (state == db::DatasetState::Edit || state == db::DatasetState::Insert)
        DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditUS::btnAnulujClick()
{
    btnAnuluj->setFocus();
    const db::DatasetState state = DmPrcGetState();
    if (DmPrcIsModified()
        && (state == db::DatasetState::Edit || state == db::DatasetState::Insert)) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes) {
            setModalResult(ui::ModalResult::None);
            return;
        }
        DmPrcCancel();
    }
}

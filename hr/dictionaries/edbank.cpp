/*
 * Defines the bank editor purely as data: a constant layout is handed to the general dictionary
 * editor, which builds the window and does the adding, editing and posting.
 */
#include "hr/dictionaries/edbank.h"

#include "common/msgbox.h"
#include "hr/dictionaries/dictedit.h"
#include "platform/db/datasource.h"
#include "platform/ui/exceptions.h"

namespace {

// Each row gives the edit's object name, its caption, the dataset field and a width. The rows
// appear in this order, and the first one receives the focus.
const DictionaryEditorLayout BankEditor{
    .name = "frmEditBank",
    .title = QStringLiteral("Kartoteki - Bank "),
    .caption = QStringLiteral("BANKI"),
    .rows = {{"edNazwa", QStringLiteral("Nazwa Banku :"), QStringLiteral("Nazwa"), 320},
        {"edOddzial", QStringLiteral("Oddział :"), QStringLiteral("Oddzial"), 220},
        {"edUlica", QStringLiteral("Ulica :"), QStringLiteral("Ulica"), 260},
        {"edDom", QStringLiteral("Dom :"), QStringLiteral("Dom"), 80},
        {"edKodPocztowy", QStringLiteral("Kod pocztowy :"), QStringLiteral("KodPocztowy"), 80},
        {"edMiasto", QStringLiteral("Miasto :"), QStringLiteral("Miasto"), 220},
        {"edNrKonta", QStringLiteral("Początkowy nr konta :"), QStringLiteral("NrKonta"), 260}},
    .size = QSize(520, 360),
    .closesEditDataset = true,
};

} // namespace

TfrmEditBank::TfrmEditBank(QWidget* owner)
    : TfrmDictionaryEditor(owner, BankEditor)
{
}

/*
 * Shows the result of checking a KEDU file in a window. The constructor builds the widgets and
 * displays how the program was started; a file then arrives through openFile, called either from
 * outside or by the button's handler. openFile replaces the previous result with one tree row per
 * checked document, the persons beneath it, and a summary line below the tree.
 */
#include "standins/platnik/platnikwindow.h"

#include "standins/platnik/keducheck.h"

#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QVBoxLayout>

namespace platnik {

PlatnikWindow::PlatnikWindow(const QString& programName, const QStringList& arguments,
    const QString& folder, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Program zastępczy programu Płatnik"));
    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    // All three values go into one arg() call, so a "%2" inside a path or an argument is left as
    // it is and not filled in.
    lblInfo->setText(
        QStringLiteral("To jest program zastępczy, nie program Płatnik: niczego nie importuje, "
                       "sprawdza tylko pliki KEDU.\n\nProgram: %1\nArgumenty: %2\nKatalog: %3")
            .arg(programName,
                arguments.isEmpty() ? QStringLiteral("(brak)") : arguments.join(QLatin1Char(' ')),
                folder));
    layout->addWidget(lblInfo);
    btnOtworz = new QPushButton(QStringLiteral("&Otwórz plik KEDU..."), this);
    btnOtworz->setObjectName(QStringLiteral("btnOtworz"));
    layout->addWidget(btnOtworz);
    tvDokumenty = new QTreeWidget(this);
    tvDokumenty->setObjectName(QStringLiteral("tvDokumenty"));
    tvDokumenty->setHeaderLabels({QStringLiteral("Dokument"), QStringLiteral("Wynik")});
    // The stretch of 1 gives the tree the spare height when the window grows.
    layout->addWidget(tvDokumenty, 1);
    lblWynik = new QLabel(this);
    lblWynik->setObjectName(QStringLiteral("lblWynik"));
    layout->addWidget(lblWynik);
    connect(btnOtworz, &QPushButton::clicked, this, &PlatnikWindow::btnOtworzClick);
    resize(700, 500);
}

void PlatnikWindow::placeOnScreen()
{
    // Left to itself the window manager puts the window where the mouse was,
    // which can push its lower part off the screen.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // Room for the frame the window manager adds around the window.
    const QSize frame(16, 40);
    // Shrinks but does not enlarge. With 600 x 480 available, 700 x 500 becomes 584 x 440; on a
    // larger screen the size stays.
    resize(width() > free.width() - frame.width() ? free.width() - frame.width() : width(),
        height() > free.height() - frame.height() ? free.height() - frame.height() : height());
    // Uses the size set just above, so the resize must come first. In the 600 x 480 example the
    // window lands at 7, 19.
    move(free.center() - QPoint(width() / 2, height() / 2));
}

void PlatnikWindow::btnOtworzClick()
{
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Plik KEDU"),
        QString(), QStringLiteral("Pliki KEDU (*.kdu *.xml);;Wszystkie pliki (*)"));
    // The name is empty when the dialog is cancelled, and the earlier result then stays on view.
    if (!fileName.isEmpty())
        openFile(fileName);
}

void PlatnikWindow::openFile(const QString& fileName)
{
    // Cleared before the file is opened, so an unreadable file does not leave the rows of the
    // previous one beside its error message.
    tvDokumenty->clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        lblWynik->setText(
            QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, file.errorString()));
        return;
    }
    const CheckedFile checked = checkKedu(file.readAll());
    for (const CheckedDocument& doc : checked.documents) {
        // Passing the tree as parent both inserts the row and gives the tree its ownership; the
        // person rows below hang on the document's row in the same way.
        auto* item = new QTreeWidgetItem(tvDokumenty,
            {QStringLiteral("ZUS %1 nr %2").arg(doc.code).arg(doc.number),
                doc.error.isEmpty() ? QStringLiteral("zgodny z układem KEDU") : doc.error});
        for (const QString& person : doc.persons)
            new QTreeWidgetItem(item, {person});
    }
    tvDokumenty->expandAll();
    // Done after expanding, so that the person rows count towards the column's width.
    tvDokumenty->resizeColumnToContents(0);
    // A fault within a document leaves checked.error empty, so the summary then refers the user to
    // the document rows.
    lblWynik->setText(checked.ok()
            ? QStringLiteral("Plik %1: %2, wszystkie zgodne z układem KEDU.")
                  .arg(fileName, documentCount(int(checked.documents.size())))
            : QStringLiteral("Plik %1 ma błędy: %2")
                  .arg(fileName,
                      checked.error.isEmpty() ? QStringLiteral("zob. dokumenty") : checked.error));
}

} // namespace platnik

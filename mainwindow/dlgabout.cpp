/*
 * Builds the "about" dialog in code and fills in its changeable parts when it is shown. The
 * constructor creates the widgets with a built-in description and hooks FormShow(), which reads
 * the version from the running executable and prefers a ReadMe.txt in the program folder over the
 * built-in text. The publisher's lines come from the caller through SetPublisher().
 */
#include "mainwindow/dlgabout.h"

#include "common/versioninfo.h"
#include "mainwindow/splash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* owner)
    : ui::Form(owner)
    , ProgramFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O PROGRAMIE ..."));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::MainFormCenter);
    resize(460, 360);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* emblem = new QLabel(this);
    emblem->setPixmap(logoEmblem().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    head->addWidget(emblem);
    auto* names = new QVBoxLayout;
    lblNazwa = new QLabel(QStringLiteral("ZENTARA"), this);
    lblNazwa->setObjectName(QStringLiteral("lblNazwa"));
    QFont big = lblNazwa->font();
    big.setPointSize(18);
    big.setBold(true);
    lblNazwa->setFont(big);
    // Left empty here; FormShow() supplies the version.
    lblWersja = new QLabel(this);
    lblWersja->setObjectName(QStringLiteral("lblWersja"));
    names->addWidget(lblNazwa);
    names->addWidget(new QLabel(QStringLiteral("Kadry i Płace"), this));
    names->addWidget(lblWersja);
    head->addLayout(names, 1);
    layout->addLayout(head);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsInformacje = new QWidget(PageControl1);
    tsInformacje->setObjectName(QStringLiteral("tsInformacje"));
    auto* info = new QVBoxLayout(tsInformacje);
    mmoInformacje = new QPlainTextEdit(tsInformacje);
    mmoInformacje->setObjectName(QStringLiteral("mmoInformacje"));
    mmoInformacje->setReadOnly(true);
    // This text remains when ReadMe.txt is missing or cannot be opened.
    mmoInformacje->setPlainText(
        QStringLiteral("Program kadrowo-płacowy: kartoteki pracowników, listy płac, umowy "
                       "cywilnoprawne i rachunki, dokumenty ZUS i deklaracje podatkowe."));
    info->addWidget(mmoInformacje);
    PageControl1->addTab(tsInformacje, QStringLiteral("Informacje o programie"));
    tsWydawca = new QWidget(PageControl1);
    tsWydawca->setObjectName(QStringLiteral("tsWydawca"));
    auto* publisher = new QVBoxLayout(tsWydawca);
    lblPrawa = new QLabel(GetLegalNoticeLine(), tsWydawca);
    lblPrawa->setObjectName(QStringLiteral("lblPrawa"));
    lblWydawca = new QLabel(tsWydawca);
    lblWydawca->setObjectName(QStringLiteral("lblWydawca"));
    // Without this, QLabel would guess the format and could render publisher lines that look like
    // markup as rich text.
    lblWydawca->setTextFormat(Qt::PlainText);
    publisher->addWidget(lblPrawa);
    publisher->addWidget(lblWydawca);
    publisher->addStretch(1);
    PageControl1->addTab(tsWydawca, QStringLiteral("Wydawca"));
    layout->addWidget(PageControl1, 1);

    btnZamknij = new ui::Button(QStringLiteral("&Zamknij"), this, ui::ModalResult::Cancel);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    // The one button is both default and cancel button, so Enter and Esc both close the dialog.
    setDefaultButton(btnZamknij);
    setCancelButton(btnZamknij);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnZamknij);
    layout->addLayout(buttons);

    onShow = [this] { FormShow(); };
}

void TfrmAbout::SetPublisher(const QString& lines)
{
    lblWydawca->setText(lines);
    // An empty text hides the label, so it takes no room in the layout; a later call with text
    // shows it again.
    lblWydawca->setVisible(!lines.isEmpty());
}

void TfrmAbout::FormShow()
{
    // Runs at each showing, so a dialog shown again starts on the first tab and picks up a changed
    // ReadMe.txt.
    PageControl1->setCurrentIndex(0);
    lblWersja->setText(QStringLiteral("wersja ")
        + TVersionInfo(QCoreApplication::applicationFilePath()).GetFileVersion().toString());
    QFile readMe(QDir(ProgramFolder).filePath(QStringLiteral("ReadMe.txt")));
    // Text mode turns CR LF into plain line ends, and the content is read as UTF-8. A file that
    // opens but is empty still replaces the built-in text and leaves the box blank.
    if (readMe.exists() && readMe.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mmoInformacje->clear();
        mmoInformacje->setPlainText(QString::fromUtf8(readMe.readAll()));
    }
}

/*
 * Each test opens the real window and looks at it from inside the modal call: the ModalDriver
 * callback inspects the form, works its controls and clicks btnOk, which lets the blocked caller
 * go on. The driver therefore has to be given its expectation before ShowErrorWindow or Execute is
 * called. Values that must outlive the window, such as heights and save requests, leave the
 * callback through captured references and are compared afterwards. Sizes are mostly checked
 * against BaseHeight or another opened window rather than as absolute numbers.
 */
#include "common/firmoptions.h"
#include "common/forms/qvinfowindow.h"
#include "common/forms/shblad.h"
#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The comma expression runs installUiSeams during static initialisation, before a test body
// starts; the bool only gives the call a place at namespace scope.
const bool seamsInstalled = (test::installUiSeams(), true);

// Answers save dialogs with a fixed file while it lives; records the requests.
class SaveAnswer {
public:
    // The handler captures this, so the object must stay where it was built and outlive the
    // dialogs it answers. requests and file_ are declared before previous_ and so are already
    // constructed when the handler goes in.
    explicit SaveAnswer(QString file)
        : file_(std::move(file))
        , previous_(SetSaveDialogHandler([this](const SaveDialogRequest& r) {
            requests.append(r);
            return file_;
        }))
    {
    }
    // Puts the earlier handler back, so nested objects have to end in the reverse order of their
    // creation.
    ~SaveAnswer() { SetSaveDialogHandler(std::move(previous_)); }
    QList<SaveDialogRequest> requests;

private:
    QString file_;
    SaveDialogHandler previous_;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(InfoWindow, ErrorWindowShowsNumberTextAndTheExceptionAsDetails)
{
    test::TempDir dir;
    SaveAnswer save(dir.file("Blad.txt"));
    test::ModalDriver driver;
    driver.expect<TfrmInfoWindow>([&](TfrmInfoWindow& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Błąd"));
        EXPECT_EQ(form.lblError->text(),
            QStringLiteral("BŁĄD NR YA_0005.\n\r\n\rBłąd przy próbie odczytu.\n\r"));
        EXPECT_FALSE(form.cbxInfo->isHidden());
        EXPECT_FALSE(form.cbxInfo->isChecked());
        EXPECT_TRUE(form.memInfo->isHidden());
        EXPECT_TRUE(form.sbnEksportTXT->isHidden());
        EXPECT_FALSE(form.btnOk->font().bold()) << "new style";
        EXPECT_TRUE(form.btnOk->icon().isNull());

        // The details are still closed here, so this trigger must leave no request; the same
        // trigger is repeated below once they are open.
        form.Eksport1->trigger();
        EXPECT_TRUE(save.requests.isEmpty()) << "Ctrl+E acts only while the details show";

        const int closedHeight = form.height();
        form.cbxInfo->click();
        // The wanted size is checked at once, the real one only after pending events have run. The
        // growth of 150 is exactly the height of memInfo.
        EXPECT_EQ(form.FormSize().height(), closedHeight + 150);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.height(), closedHeight + 150) << "the shown dialog grew";
        EXPECT_FALSE(form.memInfo->isHidden());
        EXPECT_EQ(form.memInfo->height(), 150);
        EXPECT_FALSE(form.sbnDrukuj->isHidden());
        EXPECT_EQ(form.memInfo->toPlainText(), QStringLiteral("Tabela D00008AD: brak dostępu"));

        form.Eksport1->trigger();
        form.btnOk->click();
    });
    ShowErrorWindow(sys::Error(QStringLiteral("Tabela D00008AD: brak dostępu")),
        QStringLiteral("Błąd przy próbie odczytu."), QStringLiteral("YA_0005"));

    // Two triggers, one request: only the second, with the details open, may reach the dialog.
    // ASSERT stops here because requests[0] is read next.
    ASSERT_EQ(save.requests.size(), 1);
    EXPECT_EQ(save.requests[0].fileName, ExportFilePath({}, QStringLiteral("Blad.txt")));
    EXPECT_EQ(save.requests[0].defaultExt, QStringLiteral("txt"));
    // Windows-1250: "ę" is 0xEA.
    EXPECT_EQ(fileBytes(dir.file("Blad.txt")), QByteArray("Tabela D00008AD: brak dost\xEApu\r\n"));
}

// The height of the window Execute opens for the given settings.
int openedHeight(const QString& text, const QStringList& info, bool showInfo,
    int* labelHeight = nullptr, bool* boxShown = nullptr)
{
    // Stays -1 if the callback never runs, which no opened window could report.
    int height = -1;
    test::ModalDriver driver;
    driver.expect<TfrmInfoWindow>([&](TfrmInfoWindow& form) {
        height = form.height();
        if (labelHeight)
            *labelHeight = form.lblError->height();
        if (boxShown)
            *boxShown = !form.cbxInfo->isHidden();
        // Asking for details is not enough: with an empty list the box must stay unchecked even
        // when showInfo is true.
        EXPECT_EQ(form.cbxInfo->isChecked(), showInfo && !info.isEmpty());
        form.btnOk->click();
    });
    TQvInfoWindow window;
    window.SetCaption(QStringLiteral("Eksport"));
    window.SetIconType(itWarning);
    window.SetText(text);
    window.SetInfo(info);
    window.SetShowInfo(showInfo);
    window.Execute();
    EXPECT_EQ(window.Form(), nullptr) << "the window lives only while Execute runs";
    return height;
}

TEST(InfoWindow, DetailsAndLongTextsSizeTheWindow)
{
    const QString shortText = QStringLiteral("Eksport zakończony z błędami.");
    const QStringList lines{
        QStringLiteral("Wiersz 3: brak PESEL"), QStringLiteral("Wiersz 7: brak NIP")};
    bool boxShown = true;
    // Details are requested but the list is empty, so the window must keep its base height.
    const int plain = openedHeight(shortText, {}, true, nullptr, &boxShown);
    EXPECT_FALSE(boxShown) << "no details, no check box";
    EXPECT_EQ(plain, TfrmInfoWindow::BaseHeight);
    const int closed = openedHeight(shortText, lines, false, nullptr, &boxShown);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(openedHeight(shortText, lines, true), closed + 150);

    QStringList many;
    for (int i = 1; i <= 8; ++i)
        many << QStringLiteral("Linia %1 opisu błędu").arg(i);
    int labelHeight = 0;
    const int tall = openedHeight(many.join(QLatin1Char('\n')), {}, false, &labelHeight);
    ASSERT_GT(labelHeight, 50);
    // The window grows by whatever the label needs beyond 34: a label 134 high would make it 100
    // higher than the plain one.
    EXPECT_EQ(tall, plain + labelHeight - 34);
}

// A one-line text wider than the widest window (the transfers' warning about
// wrong accounts) wraps within the window instead of being cut at its edge.
TEST(InfoWindow, ALineWiderThanTheWindowWraps)
{
    const QString text = QStringLiteral("Przelewy wydrukowano, ale numery rachunków tych odbiorców "
                                        "są niepoprawne lub ich brak. Proszę je sprawdzić przed "
                                        "wysłaniem przelewów do banku.");
    test::ModalDriver driver;
    driver.expect<TfrmInfoWindow>([&](TfrmInfoWindow& form) {
        EXPECT_LE(form.width(), TfrmInfoWindow::MaxSize.width());
        EXPECT_LE(form.lblError->geometry().right(), form.width() - 16);
        const QFontMetrics metrics(form.lblError->font());
        // The text holds no line break of its own, so a label at least two lines high can only
        // come from wrapping.
        EXPECT_GE(form.lblError->height(), 2 * metrics.lineSpacing());
        EXPECT_GE(form.height(), TfrmInfoWindow::BaseHeight + form.lblError->height() - 34);
        form.btnOk->click();
    });
    TQvInfoWindow window;
    window.SetText(text);
    window.Execute();
}

} // namespace

#pragma once

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/rtf/rtf.h"
#include "platform/sys/clock.h"
#include "rtf/reprtfrep.h"
#include "tests/fixture/firmtest.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include <memory>

namespace rtftest {

// A firm with the session "YD" on its folders, the current firm object, the
// program folder (ModuleBinPath) with the template folders of every kind, and
// today fixed at 6 May 2024.
class DocumentTest : public test::FirmTest {
protected:
    DocumentTest()
    {
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        ModuleBinPath = inst.root() + QStringLiteral("/BIN/YD");
        for (const char* folder : {"InneDokumenty", "Umowy/Zastepstwa", "Rozwiazanie umowy",
                 "Wypowiedzenie umowy", "Swiadectwa pracy", "Wynagrodzenia", "Dzielo", "Zlecenie"})
            QDir().mkpath(TemplateFolder(QLatin1String(folder)));
        firmData.NazwaPelna = QStringLiteral("Przedsiębiorstwo Łączności Źródłowej Sp. z o.o.");
        firmData.NazwaSkrocona = QStringLiteral("PŁŹ");
        firmData.Ulica = QStringLiteral("Świętokrzyska");
        firmData.Dom = QStringLiteral("12");
        firmData.Lokal = QStringLiteral("3a");
        firmData.KodPocztowy = QStringLiteral("00-950");
        firmData.Miejscowosc = QStringLiteral("Łódź");
        firmData.NIP = QStringLiteral("111-222-33-44");
        firmData.REGON = QStringLiteral("123456785");
        firmData.KodEKD = QStringLiteral("74.14");
        CurrentFirm = &firmData;
    }
    ~DocumentTest() override { session.reset(); }

    db::Session& rowSession() override { return *session; }

    // A template file of the kind's folder: `body` inside an RTF frame.
    QString writeTemplate(
        const TfrmRepRtfRepClass& kind, const QString& name, const QByteArray& body)
    {
        const QString path = kind.GetTemplateDir() + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
            + body + "}");
        return path;
    }

    // The document's text with the paragraphs joined by "\n".
    static QString text(const QTextDocument& document) { return document.toPlainText(); }

    std::unique_ptr<db::Session> session;
    TQvFirm firmData{nullptr, nullptr};
    sys::FixedClock clock{QDate(2024, 5, 6)};
};

} // namespace rtftest

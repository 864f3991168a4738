/*
 * Prepares the surroundings the employee card tests run in. The constructor sets the global year,
 * month and department, opens a session with the dictionary and firm databases attached, and
 * points CurrentFirm at the fixture's own firmData, which lives as long as one test. Tests then
 * add payroll rows with row() and may keep an image with savePage().
 */
#pragma once

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/report/document.h"
#include "platform/report/render.h"
#include "tests/fixture/firmtest.h"

#include <QDir>
#include <memory>

namespace test {

// The firm's session "YD" for the employee cards, a firm name, and the
// working year 2024.
class CardTest : public FirmTest {
protected:
    CardTest()
    {
        A_Rok = 2024;
        A_Miesiac = 5;
        A_Dzial = 1;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        CurrentFirm = &firmData;
    }

    db::Session& rowSession() override { return *session; }

    // A year of 0 stands for A_Rok as it is at the time of the call.
    qint64 row(int person, int month, const QVariantMap& more, int department = 1, int year = 0)
    {
        return addPayrollRow({.pracownik = person,
            .rok = year ? year : A_Rok,
            .miesiac = month,
            .dzial = department,
            .more = more});
    }

    // Saves the first page at 150 dpi when ZENTARA_SCREENSHOT_DIR is set.
    static void savePage(const report::Document& doc, const QString& file)
    {
        // The folder must already exist, as save() does not create it.
        const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
        if (!folder.isEmpty() && !doc.pages.empty())
            report::pageImage(doc.pages[0], 150).save(QDir(folder).filePath(file));
    }

    std::unique_ptr<db::Session> session;
    TQvFirm firmData{nullptr, nullptr};
};

} // namespace test

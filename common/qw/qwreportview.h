#pragma once

#include "common/qw/qwviewintf.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QTextEdit>

#include <functional>

// The window of an operation's closing report: the styled lines in a
// read-only text and "&Zamknij". Shown modally by the report view service.
class TfrmQwReportView : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmQwReportView(QWidget* owner = nullptr);

    QTextEdit* memRaport;
    ui::Button* btnZamknij;
};

// The program's services behind the engine's closing report: the report
// window, the program's name and the logged-in user (CurrentUser gives the
// user's name and identifier). The program registers them with the engine's
// service; nothing without a registry.
void RegisterReportServices(std::function<void(QString& Name, QString& Id)> CurrentUser);
void UnregisterReportServices();

/*
 * Keeps the settings of a message window and shows them in a modal form that exists only while
 * Execute runs. The setters store their value and, when form_ points to an open form, also update
 * it, so they work before and during display. ShowErrorWindow fills such an object from an
 * exception and runs it.
 */
#include "common/forms/qvinfowindow.h"

#include "common/forms/shblad.h"
#include "platform/sys/error.h"

#include <QScopedValueRollback>
#include <QStyle>

TQvInfoWindow::TQvInfoWindow(QObject* owner)
    : QObject(owner)
{
}

TQvInfoWindow::~TQvInfoWindow() = default;

// Widens an open form that is too narrow, keeping its height; a smaller minimum never shrinks it.
void TQvInfoWindow::SetMinWidth(int width)
{
    minWidth_ = width;
    if (form_ && form_->FormSize().width() < width)
        form_->SetFormSize(width, form_->FormSize().height());
}

TfrmInfoWindow* TQvInfoWindow::Form() const
{
    return form_;
}

void TQvInfoWindow::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    if (form_)
        form_->setWindowTitle(caption_);
}

void TQvInfoWindow::SetText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (form_)
        form_->LayoutText(text_, minWidth_);
}

void TQvInfoWindow::SetInfo(const QStringList& lines)
{
    info_ = lines;
    if (form_)
        form_->memInfo->setPlainText(info_.join(QLatin1Char('\n')));
}

void TQvInfoWindow::SetShowInfo(bool on)
{
    showInfo_ = on;
    // In Qt setChecked does not emit clicked, so cbxInfoClick is called by hand. Comparing first
    // avoids running it when the state already matches.
    if (form_ && !info_.isEmpty() && form_->cbxInfo->isChecked() != on) {
        form_->cbxInfo->setChecked(on);
        form_->cbxInfoClick();
    }
}

void TQvInfoWindow::SetInfoFont(const QFont& font)
{
    infoFont_ = font;
    if (form_) {
        form_->memInfo->setFont(infoFont_);
        form_->memInfo->update();
    }
}

void TQvInfoWindow::Execute()
{
    ui::FormPtr<TfrmInfoWindow> form = ui::makeForm<TfrmInfoWindow>();
    // Publishes the form to the setters while the modal loop runs. Declared after form, it is
    // undone first, even on an exception, so form_ never refers to a form being destroyed here,
    // and a nested Execute gives the outer form back.
    const QScopedValueRollback<QPointer<TfrmInfoWindow>> current(form_, form.get());

    if (newStyle_) {
        QFont regular = form->btnOk->font();
        regular.setBold(false);
        form->btnOk->setFont(regular);
        form->btnOk->setIcon(QIcon());
    }
    form->setWindowTitle(caption_);

    // Without info lines the details stay hidden even when showInfo_ is set.
    const bool details = !info_.isEmpty() && showInfo_;
    form->memInfo->setVisible(details);
    form->memInfo->setFont(infoFont_);
    form->memInfo->setPlainText(info_.join(QLatin1Char('\n')));
    form->LayoutText(text_, minWidth_);

    // The critical icon is the default, covering itError and whatever the two tests below do not
    // match.
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxCritical;
    if (iconType_ == itWarning)
        icon = QStyle::SP_MessageBoxWarning;
    else if (iconType_ == itInformation)
        icon = QStyle::SP_MessageBoxInformation;
    form->imgType->setPixmap(form->style()->standardIcon(icon).pixmap(32, 32));

    form->cbxInfo->setVisible(!info_.isEmpty());
    if (form->cbxInfo->isChecked() != details) {
        form->cbxInfo->setChecked(details);
        form->cbxInfoClick();
    }
    form->showModal();
}

void ShowErrorWindow(const std::exception& e, const QString& text, const QString& errorNo)
{
    TQvInfoWindow window;
    window.SetNewStyle(true);
    window.SetIconType(itError);
    window.SetShowInfo(false);
    window.SetCaption(QStringLiteral("Błąd"));
    const QString body = text + QStringLiteral("\n\r");
    // Number 12 and text X give "BŁĄD NR 12.", two line breaks, X and a final break; an empty
    // number drops the heading.
    window.SetText(
        errorNo.isEmpty() ? body : QStringLiteral("BŁĄD NR %1.\n\r\n\r").arg(errorNo) + body);
    // sys::Error supplies its message as a QString; for other exceptions what() is read as UTF-8.
    const auto* error = dynamic_cast<const sys::Error*>(&e);
    window.SetInfo({error ? error->message() : QString::fromUtf8(e.what())});
    window.Execute();
}

#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <exception>

class TfrmInfoWindow;

enum TIconType : quint8 { itError, itWarning, itInformation };

// The error and information window as a component: a description, an icon
// and an optional details list that the user can show, print or save. The
// window (TfrmInfoWindow) exists only while Execute runs.
class TQvInfoWindow : public QObject {
    Q_OBJECT

public:
    explicit TQvInfoWindow(QObject* owner = nullptr);
    ~TQvInfoWindow() override;

    // The close button plain: regular font and no glyph.
    bool NewStyle() const { return newStyle_; }
    void SetNewStyle(bool on) { newStyle_ = on; }
    // The smallest width of the window; widens an open window that is narrower.
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int width);
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The description at the top; an open window lays it out again.
    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    // The details lines.
    const QStringList& Info() const { return info_; }
    void SetInfo(const QStringList& lines);
    // The details are shown when the window opens.
    bool ShowInfo() const { return showInfo_; }
    void SetShowInfo(bool on);
    TIconType IconType() const { return iconType_; }
    void SetIconType(TIconType type) { iconType_ = type; }
    const QFont& InfoFont() const { return infoFont_; }
    void SetInfoFont(const QFont& font);

    // Shows the window modally; returns when it is closed. The window is freed
    // in every case.
    void Execute();

    // The window while Execute runs, else nullptr.
    TfrmInfoWindow* Form() const;

private:
    bool newStyle_ = false;
    int minWidth_ = 0;
    QString caption_;
    QString text_;
    QStringList info_;
    bool showInfo_ = false;
    TIconType iconType_ = itError;
    QFont infoFont_;
    QPointer<TfrmInfoWindow> form_;
};

// The standard window for a caught exception: caption "Błąd", the error icon,
// the text (after "BŁĄD NR <number>." and a blank line when errorNo is given)
// and, behind "Pokaż szczegóły", the exception's own message.
void ShowErrorWindow(const std::exception& e, const QString& text, const QString& errorNo = {});

#pragma once

#include <QFont>
#include <QFrame>
#include <QPointer>

class QLabel;

// A plain panel that marks (by default underlines) the label belonging to
// whichever control inside it has the focus, so the user sees which field
// is being typed into.
class TQvEditPanel : public QFrame {
    Q_OBJECT

public:
    explicit TQvEditPanel(QWidget* parent = nullptr);
    ~TQvEditPanel() override;

    const QFont& ActiveFont() const { return activeFont_; }
    void setActiveFont(const QFont& font);
    // The label marked now, or nullptr.
    QLabel* activeLabel() const { return active_; }

private:
    void focusChanged(QWidget* now);
    QLabel* labelFor(QWidget* parent, QWidget* control) const;

    QFont activeFont_;
    QPointer<QLabel> active_;
    QFont activeOwnFont_;
    QMetaObject::Connection watch_;
};

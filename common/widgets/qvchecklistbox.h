#pragma once

#include <QListWidget>
#include <functional>

// A check list without border on the button-face colour: it selects its first
// item while it has the focus and toggles an item's tick on a double click.
// The shared form key handling leaves Enter to it (it is a list).
class TQvCheckListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TQvCheckListBox(QWidget* parent = nullptr);

    // Adds an item with a tick box.
    QListWidgetItem* addCheckItem(const QString& text, bool checked = false);
    bool isChecked(int row) const;

    // While set, the control does not paint.
    void setPaintLock(bool locked);
    bool paintLock() const { return paintLock_; }

    // Enabled changed; fires before the list's own handling of the change.
    std::function<void(TQvCheckListBox&)> OnStateChange;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool paintLock_ = false;
};

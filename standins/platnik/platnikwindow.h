#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

// The stand-in's window: it says plainly that it is not the payer program,
// shows how it was started and lets the user check a KEDU file.
namespace platnik {

class PlatnikWindow : public QWidget {
    Q_OBJECT

public:
    PlatnikWindow(const QString& programName, const QStringList& arguments, const QString& folder,
        QWidget* parent = nullptr);

    // Reads and checks the file and lists its documents and persons.
    void openFile(const QString& fileName);
    // Sizes the window to fit the screen's free area and centres it there.
    void placeOnScreen();

    QLabel* lblInfo;
    QPushButton* btnOtworz;
    QTreeWidget* tvDokumenty;
    QLabel* lblWynik;

private:
    void btnOtworzClick();
};

} // namespace platnik

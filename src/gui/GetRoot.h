#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class GetRoot;
}

// The small dialog in which an ordinary user chooses how the program obtains
// superuser rights. The choice is stored as a command prefix in the user's
// home-relative settings store, where start-up reads it once the dialog has
// closed. Closed without the button, it stores nothing.
class GetRoot final : public QDialog
{
    Q_OBJECT

public:
    explicit GetRoot(QWidget *parent = nullptr);
    ~GetRoot() override;

    GetRoot(const GetRoot &) = delete;
    GetRoot &operator=(const GetRoot &) = delete;

    // The command prefix stored for an item of the list: "gksudo " for the
    // first, "kdesudo " for every other. The trailing blank lets the
    // program's path follow directly.
    static QString commandForIndex(int index);

private slots:
    void on_pushButton_clicked();

private:
    std::unique_ptr<Ui::GetRoot> ui;
};

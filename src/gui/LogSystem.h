#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class LogSystem;
}
class LogTableModel;

// The log viewer: lists the days that have a log folder, shows the chosen
// day's events as a table and deletes the log of any day but today. It makes
// today's folder and an empty log file when they are missing. Everything
// happens below /root/.Aeriso/logs, and nothing is read or removed through a
// symbolic link.
class LogSystem final : public QDialog
{
    Q_OBJECT

public:
    explicit LogSystem(QWidget *parent = nullptr);
    ~LogSystem() override;

public slots:
    // Lists the day folders afresh, makes sure today's log exists, chooses
    // today and shows its log: one load of the table per call.
    void InstallLogToday();
    // Shows the log of the day `data` (today when `data` is shorter than two
    // characters). A day whose folder is gone makes the list be rebuilt; a
    // log that cannot be read leaves the table as it was.
    void AddRowsToTable(QString data);

private:
    // Handlers of the form's widgets, connected in the constructor: the
    // drop-down list's change signal carries an index in this toolkit.
    void on_DataChooser_currentIndexChanged(const QString &day);
    void on_DelLog_clicked();
    // Puts the chosen rows on the clipboard, one line per row, its columns
    // apart by tabs, the message whole.
    void copySelectedRows() const;
    // Sizes the columns to the day's rows and the senders the program writes.
    void fitColumns();

    std::unique_ptr<Ui::LogSystem> ui;
    LogTableModel *m_model = nullptr;
    // Set while InstallLogToday runs: a rebuild is never started inside
    // another one, and it always leaves the table showing today's log (or
    // nothing, when today's log cannot be read).
    bool m_rebuilding = false;
};

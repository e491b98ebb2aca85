#include "gui/LogSystem.h"
#include "ui_LogSystem.h"

#include "host/Folders.h"
#include "host/StateFile.h"
#include "log/LogText.h"
#include "log/LogWriter.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

// The table's content: the rows of one day's log, worded only when the view
// asks for a cell, so that opening a long log costs its reading and splitting
// and not one item per cell.
class LogTableModel final : public QAbstractTableModel
{
public:
    explicit LogTableModel(QObject *parent)
        : QAbstractTableModel(parent)
        , m_icons{QIcon(QStringLiteral(":/pic/icons/dialog-information.png")),
                  QIcon(QStringLiteral(":/pic/icons/dialog-ok-apply.png")),
                  QIcon(QStringLiteral(":/pic/icons/application-exit.png"))}
    {
    }

    // Shows `log`; `day` begins the time cells' tooltips.
    void show(LogText::Log log, const QString &day)
    {
        beginResetModel();
        m_log = std::move(log);
        m_day = day;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_log.rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 4; }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const LogText::Row &row = m_log.rows[size_t(index.row())];
        switch (index.column()) {
        case 0:
            if (role == Qt::DisplayRole)
                return typeText(row.type);
            if (role == Qt::DecorationRole)
                return m_icons[int(row.type)];
            break;
        case 1:
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
                return m_log.sender(row).toString();
            break;
        case 2:
            if (role == Qt::DisplayRole)
                return LogText::timeOfDay(row.time);
            if (role == Qt::ToolTipRole)
                return m_day + QLatin1Char(' ') + LogText::timeOfDay(row.time);
            break;
        case 3:
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
                return m_log.message(row).toString();
            break;
        default:
            break;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        case 0:
            return QCoreApplication::translate("LogSystem", "Тип");
        case 1:
            return QCoreApplication::translate("LogSystem", "Отправитель");
        case 2:
            return QCoreApplication::translate("LogSystem", "Время");
        case 3:
            return QCoreApplication::translate("LogSystem", "Сообщение");
        default:
            return {};
        }
    }

private:
    static QString typeText(LogText::Type type)
    {
        switch (type) {
        case LogText::Type::Ok:
            return QCoreApplication::translate("LogSystem", "OK");
        case LogText::Type::Error:
            return QCoreApplication::translate("LogSystem", "ERROR");
        case LogText::Type::Info:
            break;
        }
        return QCoreApplication::translate("LogSystem", "INFO");
    }

    const QIcon m_icons[3]; // by LogText::Type
    LogText::Log m_log;
    QString m_day;
};

namespace {

const QString logFileName = QStringLiteral("log.txt");

// The senders the program writes into its log, as their catalogues word
// them: the sender column is wide enough for each in the chosen language.
constexpr const char *knownSenders[][2] = {
    {"MainWindow", "Aeriso"},          {"MainWindow", "Programm"},
    {"MainWindow", "Options"},         {"MainWindow", "Clients"},
    {"OptionsWindow", "Options"},      {"EditorConfig", "Editor"},
    {"ActivateAP", "Activate system"}, {"DisActiveAP", "Disactivate system"},
};

// The width a cell needs to show `text` whole.
int cellWidth(const QTableView *view, const QString &text)
{
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int grid = view->showGrid() ? 1 : 0;
    return view->fontMetrics().horizontalAdvance(text) + margins + grid;
}

QString today()
{
    return EventLog::dayFolderName(QDate::currentDate());
}

// A day name the viewer acts on must name an entry right inside the log root.
bool isEntryName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// "/root/.Aeriso/logs", made when missing. Not open when it, or the program's
// folder above it, is a link, no folder or someone else's: the log writer
// writes nothing there either.
FileHandle openLogRoot(bool create)
{
    const FileHandle home = Folders::open(QStringLiteral("/root"));
    FileHandle logs =
        Folders::enterOwn(Folders::enterOwn(home, QStringLiteral(".Aeriso"), create), QStringLiteral("logs"), create);
    if (!logs.isOpen() && create)
        qDebug().noquote() << "the log folder" << EventLog::logRoot << "is not usable";
    return logs;
}

// Today's folder with an empty log file in it. An existing file is left as
// it is; the file is not made through a link, and a FIFO put in its place
// does not hold the viewer up.
void makeTodaysLog(const FileHandle &root, const QString &day)
{
    const FileHandle folder = Folders::enterOwn(root, day, true);
    if (!folder.isOpen())
        return;
    Folders::touchFile(folder, logFileName);
}

} // namespace

LogSystem::LogSystem(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::LogSystem>())
{
    ui->setupUi(this);
    m_model = new LogTableModel(this);
    ui->LogView->setModel(m_model);
    connect(ui->ExitLogButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->DelLog, &QPushButton::clicked, this, &LogSystem::on_DelLog_clicked);
    connect(ui->DataChooser, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_DataChooser_currentIndexChanged(ui->DataChooser->itemText(index)); });

    // Ctrl+C and the table's menu copy the chosen rows whole. The action
    // takes the key also while no row is chosen: the table's own copy of the
    // current cell alone never comes in its place.
    auto *copy = new QAction(tr("Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &LogSystem::copySelectedRows);
    ui->LogView->addAction(copy);

    ui->DelLog->setEnabled(false);
    InstallLogToday();
}

LogSystem::~LogSystem() = default;

void LogSystem::copySelectedRows() const
{
    QModelIndexList rows = ui->LogView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList lines;
    lines.reserve(rows.size());
    for (const QModelIndex &row : std::as_const(rows)) {
        QStringList cells;
        for (int column = 0; column < m_model->columnCount(); ++column)
            cells << m_model->index(row.row(), column).data(Qt::DisplayRole).toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void LogSystem::fitColumns()
{
    QTableView *view = ui->LogView;
    // Type and time as wide as their texts; the message takes the rest and
    // is shortened in its middle where it does not fit (its tooltip and a
    // copy have it whole).
    view->resizeColumnToContents(0);
    view->resizeColumnToContents(2);
    // The sender: wide enough for every sender the program writes, and for
    // the senders shown up to a quarter of the window.
    int sender = 0;
    for (const auto &known : knownSenders)
        sender = qMax(sender, cellWidth(view, QCoreApplication::translate(known[0], known[1])));
    view->resizeColumnToContents(1);
    const int shown = qMin(view->columnWidth(1), width() / 4);
    view->setColumnWidth(1, qMax(sender, shown));
}

void LogSystem::InstallLogToday()
{
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    const QString day = today();

    QStringList days;
    {
        const FileHandle root = openLogRoot(true);
        if (root.isOpen())
            days = LogText::sortedDays(Folders::subfolders(root));
        const bool listed = days.contains(day);
        if (!listed || !Folders::hasEntry(Folders::enterOwn(root, day, false), logFileName)) {
            makeTodaysLog(root, day);
            if (!listed)
                days.append(day);
        }
    }

    // Refilling the list changes its current item several times; none of
    // that may reach the handler, which would load the table each time.
    {
        const QSignalBlocker blocker(ui->DataChooser);
        ui->DataChooser->clear();
        ui->DataChooser->addItems(days);
        ui->DataChooser->setCurrentIndex(LogText::todayIndex(days, day));
    }
    ui->DelLog->setEnabled(ui->DataChooser->currentText() != day);
    AddRowsToTable(day);
    m_rebuilding = false;
}

void LogSystem::AddRowsToTable(QString data)
{
    const QString day = data.size() < 2 ? today() : data;

    bool folderThere = false;
    QByteArray bytes;
    StateFile::Status status = StateFile::Status::Missing;
    {
        const FileHandle root = openLogRoot(false);
        const FileHandle folder = isEntryName(day) ? Folders::enterOwn(root, day, false) : FileHandle();
        folderThere = folder.isOpen();
        // The bounded reader refuses FIFOs and devices without waiting on
        // them; a link is refused here, before it could be followed.
        if (folderThere && Folders::hasNonLink(folder, logFileName))
            status = StateFile::readFile(EventLog::logRoot + QLatin1Char('/') + day + QLatin1Char('/') + logFileName,
                                         LogText::maxLogBytes + 1, &bytes);
    }

    if (!folderThere) {
        if (m_rebuilding) {
            // Today's folder could not be made: nothing to show.
            m_model->show(LogText::Log(), ui->DataChooser->currentText());
            return;
        }
        {
            const QSignalBlocker blocker(ui->DataChooser);
            ui->DataChooser->clear();
        }
        InstallLogToday();
        return;
    }
    if (status != StateFile::Status::Ok) {
        qDebug().noquote() << "cannot read the log of" << day;
        // A rebuild shows today, so it does not leave another day's rows.
        if (m_rebuilding)
            m_model->show(LogText::Log(), ui->DataChooser->currentText());
        return;
    }

    LogText::Log log = LogText::parse(bytes, LogText::maxLogBytes);
    bytes = QByteArray();
    if (log.cut)
        qDebug().noquote() << "the log of" << day << "is longer than" << LogText::maxLogBytes
                           << "bytes; the rest is not shown";
    ui->LogView->horizontalHeader()->setVisible(true);
    ui->LogView->verticalHeader()->setVisible(true);
    m_model->show(std::move(log), ui->DataChooser->currentText());
    fitColumns();
}

void LogSystem::on_DataChooser_currentIndexChanged(const QString &day)
{
    ui->DelLog->setEnabled(day != today());
    AddRowsToTable(day);
}

void LogSystem::on_DelLog_clicked()
{
    const QString day = ui->DataChooser->currentText();
    // Today's log stays, whatever the state of the button.
    if (day != today() && isEntryName(day)) {
        const FileHandle root = openLogRoot(false);
        const FileHandle folder = Folders::enterOwn(root, day, false);
        if (folder.isOpen()) {
            // Both removals act inside the folders opened above: a link put
            // in place of the day's folder meanwhile is not followed.
            Folders::removeFile(folder, logFileName);
            // Only when it is empty now; a folder with other files stays.
            Folders::removeEmptyFolder(root, day);
        }
    }
    InstallLogToday();
}

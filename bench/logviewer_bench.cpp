// logviewer_bench - time and memory of opening the log viewer on a day log
// of 100,000 lines.
//
//   cmake --build build --target logviewer_bench
//   tools/aeriso-sandbox build/bench/logviewer_bench [RUNS] [LINES]
//
// RUNS (default 5) openings are measured after one that warms up; LINES
// defaults to 100000. The viewer works on its real folder, /root/.Aeriso/logs,
// so this runs only inside the project's sandbox, where /root is a private
// copy.
//
// The benchmark writes today's log with LINES lines as the program writes
// them (four fields, the three event types mixed) and an older day's log of
// the same length. Then, RUNS times (offscreen platform unless
// QT_QPA_PLATFORM says otherwise), it notes:
//   * open:   wall time from building the viewer (which lists the days and
//             reads, splits and shows today's log) until the shown window
//             has been painted with its table filled;
//   * choose: wall time of choosing the older day in the list until the
//             window is painted again with that day's rows;
//   * end:    wall time of scrolling to the last row and painting it;
//   * cpu:    GUI-thread CPU time of the opening;
//   * peak:   the highest resident memory during the opening above what the
//             process held just before it (the kernel's high-water mark VmHWM
//             is reset through /proc/self/clear_refs first);
//   * kept:   resident memory the open viewer holds after the opening, above
//             the same starting point.
// The goal is an opening of 100,000 lines under 0.5 s.

#include "gui/LogSystem.h"
#include "log/LogWriter.h"

#include "BenchMeasure.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr double goalMs = 500.0;
constexpr int goalLines = 100000;
const char *const olderDay = "2001.05.9";

bool writeDayLog(const QString &day, int count)
{
    static const char *const messages[] = {
        "Programm loaded and ready",
        "AP offline because network interface is down and DNSMASQ offline and Hostapd offline",
        "Configs created succesfully.",
        "Failed to start Hostapd!",
        "DNSMASQ successfully launched",
        "Hostapd config succesfully update.",
    };
    static const char *const senders[] = {"Aeriso", "Programm", "Options", "Activate system", "Disactivate system"};
    QByteArray content;
    content.reserve(qsizetype(count) * 80);
    const qint64 stamp = 1765800000;
    for (int i = 0; i < count; ++i) {
        char line[256];
        const int n = std::snprintf(line, sizeof line, "%s|%lld|%s|%d\n", senders[i % 5],
                                    static_cast<long long>(stamp + i), messages[i % 6], i % 3);
        content.append(line, n);
    }
    const QString folder = EventLog::logRoot + QLatin1Char('/') + day;
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/log.txt"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Lets the window system expose and paint what is shown.
void paint(QWidget *window)
{
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

double maximum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("AERISO_SANDBOX")) {
        std::fprintf(stderr, "logviewer_bench writes under /root: run it inside tools/aeriso-sandbox\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int runs = 5;
    int lines = goalLines;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        const int value = args.at(i).toInt(&ok);
        if (!ok || value < 1 || i > 1) {
            std::fprintf(stderr, "usage: logviewer_bench [RUNS] [LINES]\n");
            return 2;
        }
        (i == 0 ? runs : lines) = value;
    }

    const QString today = EventLog::dayFolderName(QDate::currentDate());
    QElapsedTimer writing;
    writing.start();
    if (!writeDayLog(today, lines) || !writeDayLog(QLatin1String(olderDay), lines)) {
        std::fprintf(stderr, "cannot write the day logs under %s\n", qPrintable(EventLog::logRoot));
        return 1;
    }
    const qint64 bytes = QFile(EventLog::logRoot + QLatin1Char('/') + today + QStringLiteral("/log.txt")).size();
    std::printf("Log viewer benchmark: opening a day log of %d lines (%.1f MiB, written in %lld ms), %d runs\n", lines,
                double(bytes) / 1048576.0, static_cast<long long>(writing.elapsed()), runs);

    const bool peakWorks = Bench::resetPeak();
    std::vector<double> open, choose, end, cpu, peak, kept;
    for (int run = 0; run < runs + 1; ++run) {
        QCoreApplication::processEvents();
        Bench::resetPeak();
        const double before = Bench::statusMiB("VmRSS:");
        const double cpu0 = Bench::threadCpuMs();
        QElapsedTimer clock;
        clock.start();

        LogSystem viewer;
        viewer.show();
        paint(&viewer);

        const double openMs = double(clock.nsecsElapsed()) / 1e6;
        const double cpuMs = Bench::threadCpuMs() - cpu0;
        const double peakMiB = peakWorks ? Bench::statusMiB("VmHWM:") - before : -1;
        const double keptMiB = Bench::statusMiB("VmRSS:") - before;

        auto *table = viewer.findChild<QTableView *>(QStringLiteral("LogView"));
        auto *chooser = viewer.findChild<QComboBox *>(QStringLiteral("DataChooser"));
        if (table->model()->rowCount() != lines || chooser->currentText() != today) {
            std::fprintf(stderr, "the viewer shows %d rows of %s, not %d of %s\n", table->model()->rowCount(),
                         qPrintable(chooser->currentText()), lines, qPrintable(today));
            return 1;
        }

        clock.restart();
        chooser->setCurrentIndex(chooser->findText(QLatin1String(olderDay)));
        paint(&viewer);
        const double chooseMs = double(clock.nsecsElapsed()) / 1e6;
        if (table->model()->rowCount() != lines) {
            std::fprintf(stderr, "the older day shows %d rows, not %d\n", table->model()->rowCount(), lines);
            return 1;
        }

        clock.restart();
        table->scrollToBottom();
        paint(&viewer);
        const double endMs = double(clock.nsecsElapsed()) / 1e6;

        if (run == 0)
            continue; // warms up
        open.push_back(openMs);
        choose.push_back(chooseMs);
        end.push_back(endMs);
        cpu.push_back(cpuMs);
        peak.push_back(peakMiB);
        kept.push_back(keptMiB);
    }

    std::printf("            median     max\n");
    std::printf("open    %9.1f %9.1f  ms (build, list, read, fill, show, paint)\n", Bench::median(open), maximum(open));
    std::printf("choose  %9.1f %9.1f  ms (another day of %d lines)\n", Bench::median(choose), maximum(choose), lines);
    std::printf("end     %9.1f %9.1f  ms (scroll to the last row and paint)\n", Bench::median(end), maximum(end));
    std::printf("cpu     %9.1f %9.1f  ms (GUI thread, open)\n", Bench::median(cpu), maximum(cpu));
    if (peakWorks)
        std::printf("peak    %9.1f %9.1f  MiB above the start of the opening\n", Bench::median(peak), maximum(peak));
    else
        std::printf("(peak memory not measured: /proc/self/clear_refs cannot be written here)\n");
    std::printf("kept    %9.1f %9.1f  MiB held by the open viewer\n", Bench::median(kept), maximum(kept));
    std::printf("process peak RSS (VmHWM since the last reset): %.1f MiB\n", Bench::statusMiB("VmHWM:"));
    if (lines == goalLines)
        std::printf("goal: %d lines opened under %.0f ms: %.1f ms, %s\n", goalLines, goalMs, Bench::median(open),
                    Bench::median(open) < goalMs ? "met" : "NOT met");
    return 0;
}

#include "gui/EditorConfig.h"
#include "ui_EditorConfig.h"

#include "config/DnsmasqFile.h"
#include "config/GeneratedFiles.h"
#include "config/Masks.h"
#include "host/StateFile.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSignalBlocker>
#include <QStringDecoder>

namespace {

const QString defaultMaskName = QStringLiteral("default.conf");

QStringList maskNames(Masks::Kind state)
{
    QStringList names;
    const QFileInfoList masks = CheckMaskFolder(state);
    for (const QFileInfo &mask : masks)
        names.append(mask.fileName());
    return names;
}

QString chosenMask(Masks::Kind state)
{
    const SettingsStore store;
    return store.string(Masks::chosenMaskKey(state),
                        state == Masks::Hostapd ? Settings::Default::ConfigMask : Settings::Default::ConfigMask1);
}

} // namespace

EditorConfig::EditorConfig(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::EditorConfig>())
{
    ui->setupUi(this);
    ui->textEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    connect(ui->Type_Config_1, &QAbstractButton::clicked, this, &EditorConfig::on_Type_Config_1_clicked);
    connect(ui->Type_Config_2, &QAbstractButton::clicked, this, &EditorConfig::on_Type_Config_2_clicked);
    connect(ui->Config_Set_View_1, &QAbstractButton::clicked, this, &EditorConfig::on_Config_Set_View_1_clicked);
    connect(ui->Config_Set_View_2, &QAbstractButton::clicked, this, &EditorConfig::on_Config_Set_View_2_clicked);
    connect(ui->mask_chooser, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_mask_chooser_currentIndexChanged(ui->mask_chooser->itemText(index)); });
    connect(ui->save_mask, &QAbstractButton::clicked, this, &EditorConfig::on_save_mask_clicked);
    connect(ui->delet_mask, &QAbstractButton::clicked, this, &EditorConfig::on_delet_mask_clicked);
    connect(ui->load_mask, &QAbstractButton::clicked, this, &EditorConfig::on_load_mask_clicked);
    connect(ui->saveConfig, &QAbstractButton::clicked, this, &EditorConfig::on_saveConfig_clicked);
    connect(ui->restore, &QAbstractButton::clicked, this, &EditorConfig::on_restore_clicked);
    connect(ui->textEdit, &QTextEdit::textChanged, this, &EditorConfig::updateAddedLinesNote);
    ui->addedLinesNote->hide();

    InstallMaskList(Masks::Hostapd);
    ui->textEdit->clear();
    setTextCode(Masks::Hostapd, View::LiveFile, QString());
}

EditorConfig::~EditorConfig() = default;

Masks::Kind EditorConfig::daemon() const
{
    return ui->Type_Config_2->isChecked() ? Masks::Dnsmasq : Masks::Hostapd;
}

EditorConfig::View EditorConfig::view() const
{
    return ui->Config_Set_View_2->isChecked() ? View::Mask : View::LiveFile;
}

void EditorConfig::InstallMaskList(Masks::Kind state)
{
    refillMasks(state, QString());
}

void EditorConfig::refillMasks(Masks::Kind state, const QString &current)
{
    // Emptying and filling the list would otherwise load a mask for every
    // change of its current item.
    const QSignalBlocker blocker(ui->mask_chooser);
    ui->mask_chooser->clear();
    const QStringList names = maskNames(state);
    ui->mask_chooser->addItems(names);
    int index = current.isEmpty() ? -1 : int(names.indexOf(current));
    if (index < 0)
        index = EditorText::shownMaskIndex(names, chosenMask(state));
    ui->mask_chooser->setCurrentIndex(index);
}

void EditorConfig::setTextCode(Masks::Kind state, View type, const QString &name)
{
    ui->textEdit->clear();
    ui->textEdit->setReadOnly(false);
    m_fidelity = EditorText::Fidelity::Whole;
    m_shownMask.clear();
    updateAddedLinesNote();

    if (type == View::LiveFile) {
        // A live file that cannot be read shows as an empty area.
        showFile(Masks::targetFile(state));
        return;
    }

    QString mask = name;
    if (mask.isEmpty()) {
        // The mask the list shows for this daemon, so that list and area agree.
        const QStringList names = maskNames(state);
        const int index = EditorText::shownMaskIndex(names, chosenMask(state));
        mask = index >= 0 ? names.at(index) : chosenMask(state);
    }
    if (EditorText::nameProblem(mask) == EditorText::NameProblem::None && showFile(Masks::folder(state) + mask)) {
        m_shownMask = mask;
        return;
    }
    showBox(QMessageBox::Information, tr("Ошибка!"), tr("Указанный файл не найден. Будет открыт файл по-умолчанию."));
    if (showFile(Masks::folder(state) + defaultMaskName))
        m_shownMask = defaultMaskName;
}

bool EditorConfig::showFile(const QString &path)
{
    QByteArray bytes;
    // One byte more than the bound tells whether the file goes on.
    if (!StateFile::read(path, EditorText::maxFileBytes + 1, &bytes))
        return false;
    const EditorText::Loaded loaded = EditorText::decode(bytes);
    ui->textEdit->setPlainText(loaded.text);
    m_fidelity = loaded.fidelity;
    // The area gives some characters back changed (a carriage return or a
    // Unicode separator as a line feed, a no-break space as a plain one);
    // such a file is shown but not written back.
    if (m_fidelity == EditorText::Fidelity::Whole && ui->textEdit->toPlainText() != loaded.text)
        m_fidelity = EditorText::Fidelity::NotPlainText;
    ui->textEdit->setReadOnly(m_fidelity != EditorText::Fidelity::Whole);
    return true;
}

void EditorConfig::on_Type_Config_1_clicked(bool checked)
{
    if (!checked)
        return;
    InstallMaskList(Masks::Hostapd);
    setTextCode(Masks::Hostapd, view(), QString());
}

void EditorConfig::on_Type_Config_2_clicked(bool checked)
{
    if (!checked)
        return;
    InstallMaskList(Masks::Dnsmasq);
    setTextCode(Masks::Dnsmasq, view(), QString());
}

void EditorConfig::on_Config_Set_View_1_clicked(bool)
{
    setTextCode(daemon(), View::LiveFile, QString());
}

void EditorConfig::on_Config_Set_View_2_clicked(bool)
{
    // The folder may have changed since the list was filled.
    InstallMaskList(daemon());
    setTextCode(daemon(), View::Mask, QString());
}

void EditorConfig::on_mask_chooser_currentIndexChanged(const QString &name)
{
    setTextCode(daemon(), View::Mask, name);
}

bool EditorConfig::maskName(QString *name)
{
    *name = ui->mask_chooser->currentText();
    QString why;
    switch (EditorText::nameProblem(*name)) {
    case EditorText::NameProblem::None:
        return true;
    case EditorText::NameProblem::Empty:
        why = tr("Enter a name for the template. No file was changed.");
        break;
    case EditorText::NameProblem::Slash:
        why = tr("A template name cannot contain \"/\". No file was changed.");
        break;
    case EditorText::NameProblem::DotOrDotDot:
        why = tr("\".\" and \"..\" cannot be template names. No file was changed.");
        break;
    }
    showBox(QMessageBox::Warning, tr("The template name is not valid."), why);
    return false;
}

bool EditorConfig::areaCanBeWritten()
{
    switch (m_fidelity) {
    case EditorText::Fidelity::Whole:
        return true;
    case EditorText::Fidelity::Cut:
        showBox(QMessageBox::Warning, tr("The file is too large to edit."),
                tr("Only the first %1 bytes of this file were loaded. Saving would cut off the rest, so nothing "
                   "was saved.")
                    .arg(EditorText::maxFileBytes));
        return false;
    case EditorText::Fidelity::NotPlainText:
        showBox(QMessageBox::Warning, tr("The file cannot be edited here."),
                tr("It holds bytes or characters that the editor would not write back as they are (text that is not "
                   "UTF-8, carriage returns, no-break spaces or Unicode separators). Saving would alter them, so "
                   "nothing was saved."));
        return false;
    }
    return false;
}

bool EditorConfig::write(const QString &path, const QString &text)
{
    QString error;
    if (Masks::writeConfig(daemon(), path, text, &error))
        return true;
    showBox(QMessageBox::Critical, tr("The file could not be saved."),
            error + QLatin1Char('\n') + tr("Nothing on disk was changed."));
    return false;
}

bool EditorConfig::writeLive(Live how, const QString &text, QString *notes)
{
    const Masks::Kind kind = daemon() == Masks::Dnsmasq ? Masks::Dnsmasq : Masks::Hostapd;
    QStringList lines;
    const auto collect = [&lines](EventLog::Type, const QString &line) { lines.append(line); };
    QString error;
    const bool written = how == Live::Install ? GeneratedFiles::install(kind, text, SettingsStore(), collect, &error)
                                              : GeneratedFiles::saveUsersText(kind, text, collect, &error);
    *notes = lines.join(QLatin1Char('\n'));
    if (written)
        return true;
    showBox(QMessageBox::Critical, tr("The file could not be saved."),
            error + QLatin1Char('\n') + tr("Nothing on disk was changed."));
    return false;
}

void EditorConfig::confirmLiveFileUpdated(const QString &notes)
{
    QString informative = tr("Настройки применены. Для того, чтобы они вступили в силу, перезапустите точку доступа.");
    if (!notes.isEmpty()) {
        // The editor has no log signal of its own: the lines go straight to
        // the day's log.
        for (const QString &note : notes.split(QLatin1Char('\n')))
            EventLog::append(EventLog::logRoot, QDate::currentDate(),
                             EventLog::lineNow(tr("Editor"), note, EventLog::Type::Info));
        informative += QStringLiteral("\n\n") + notes;
    }
    showBox(QMessageBox::Information, tr("Конфигурационный файл обновлён."), informative);
}

void EditorConfig::updateAddedLinesNote()
{
    QStringList added;
    if (daemon() == Masks::Dnsmasq && view() == View::Mask)
        added = DnsmasqFile::missingLines(ui->textEdit->toPlainText(), Masks::ipv6Interface(SettingsStore()));
    if (added.isEmpty()) {
        ui->addedLinesNote->hide();
        return;
    }
    QStringList ipv6;
    for (const QString &line : added) {
        if (DnsmasqFile::isIpv6Line(line))
            ipv6.append(line);
    }
    for (const QString &line : ipv6)
        added.removeAll(line);
    QStringList notes;
    if (!added.isEmpty())
        notes.append(tr("Aeriso adds the lines this template lacks to the generated file: %1. They make "
                        "dnsmasq listen on the access point's interface only and answer new clients at "
                        "once.")
                         .arg(added.join(QStringLiteral(", "))));
    if (!ipv6.isEmpty())
        notes.append(tr("With IPv6 for clients on, Aeriso adds these lines the template lacks to the generated file: "
                        "%1. They announce the access point's IPv6 network to clients and name its DNS server.")
                         .arg(ipv6.join(QStringLiteral(", "))));
    ui->addedLinesNote->setText(notes.join(QLatin1Char(' ')));
    ui->addedLinesNote->show();
}

void EditorConfig::on_save_mask_clicked()
{
    QString name;
    if (!maskName(&name) || !areaCanBeWritten())
        return;
    const Masks::Kind state = daemon();
    if (!write(Masks::folder(state) + name, ui->textEdit->toPlainText()))
        return;
    // The area already shows what was saved; the list names it again. A name
    // the list leaves out (a hidden file) gives way to the list's choice.
    refillMasks(state, name);
    if (ui->mask_chooser->currentText() == name)
        m_shownMask = name;
    else
        setTextCode(state, view(), QString());
}

void EditorConfig::on_delet_mask_clicked()
{
    QString name;
    if (!maskName(&name))
        return;
    const Masks::Kind state = daemon();
    const QString path = Masks::folder(state) + name;
    const QFileInfo info(path);
    QFile file(path);
    if ((info.exists() || info.isSymLink()) && !file.remove()) {
        showBox(QMessageBox::Critical, tr("The template could not be deleted."),
                path + QStringLiteral(": ") + file.errorString());
        return;
    }
    InstallMaskList(state);
    setTextCode(state, view(), QString());
}

void EditorConfig::on_load_mask_clicked()
{
    QString name;
    if (!maskName(&name) || !areaCanBeWritten())
        return;
    const Masks::Kind state = daemon();
    // The area's text, edits included, whether or not it was saved as a mask;
    // made into the daemon's file as the options window makes it.
    QString notes;
    if (!writeLive(Live::Install, ui->textEdit->toPlainText(), &notes))
        return;
    {
        SettingsStore store;
        store.setValue(Masks::chosenMaskKey(state), name);
    }
    confirmLiveFileUpdated(notes);
}

void EditorConfig::on_saveConfig_clicked()
{
    if (!areaCanBeWritten())
        return;
    // The area's text is the user's own hand edit: written as it is.
    QString notes;
    if (writeLive(Live::SaveUsersText, ui->textEdit->toPlainText(), &notes))
        confirmLiveFileUpdated(notes);
}

void EditorConfig::on_restore_clicked()
{
    // Unsaved edits are dropped: the file shown is read again from disk.
    const Masks::Kind state = daemon();
    if (view() == View::LiveFile)
        setTextCode(state, View::LiveFile, QString());
    else
        setTextCode(state, View::Mask, m_shownMask);
}

void EditorConfig::showBox(QMessageBox::Icon icon, const QString &text, const QString &informativeText)
{
    QMessageBox box;
    box.setIcon(icon);
    box.setText(text);
    box.setInformativeText(informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

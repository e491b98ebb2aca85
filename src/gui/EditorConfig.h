#pragma once

#include "config/EditorText.h"
#include "config/Masks.h"

#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class EditorConfig;
}

// The template editor: for hostapd or dnsmasq it shows either the daemon's live
// configuration file or one of its masks, lets the user edit and save it, and
// manages the mask library (save under a name, delete, install a mask as the
// live file).
class EditorConfig final : public QDialog
{
    Q_OBJECT

public:
    // What the area shows: the daemon's live file or one of its masks.
    enum class View { LiveFile = 0, Mask = 1 };

    explicit EditorConfig(QWidget *parent = nullptr);
    ~EditorConfig() override;

    // Refills the mask list for daemon `state` and
    // selects the daemon's chosen mask, or the first mask when the chosen one
    // is missing. The list's change notifications are held back meanwhile:
    // the caller loads whatever the area should show, once.
    void InstallMaskList(Masks::Kind state);

public slots:
    // Replaces the area's content: for daemon `state`, the live file or the
    // mask `name`, as `type` says. An empty `name` stands for the mask
    // the list shows for that daemon: the chosen one, or the first.
    void setTextCode(Masks::Kind state, EditorConfig::View type, const QString &name);

private:
    // Handlers of the form's widgets, connected in the constructor. They keep
    // the names the toolkit gives by-name slots, but are connected explicitly:
    // the drop-down list's change signal carries an index in this toolkit.
    void on_Type_Config_1_clicked(bool checked);
    void on_Type_Config_2_clicked(bool checked);
    void on_Config_Set_View_1_clicked(bool checked);
    void on_Config_Set_View_2_clicked(bool checked);
    void on_mask_chooser_currentIndexChanged(const QString &name);
    void on_save_mask_clicked();
    void on_delet_mask_clicked();
    void on_load_mask_clicked();
    void on_saveConfig_clicked();
    void on_restore_clicked();

    Masks::Kind daemon() const;
    View view() const;
    // Fills the list without notifications and makes `current` its current
    // item when it is listed; otherwise the chosen mask (or the first).
    void refillMasks(Masks::Kind state, const QString &current);
    // Shows `path`; false (area left empty) when it cannot be read.
    bool showFile(const QString &path);
    // The mask name typed or chosen in the list; false, after telling the
    // user why, when it names no mask.
    bool maskName(QString *name);
    // False, after telling the user, when the area holds a file that was not
    // shown whole: writing it back would lose or alter what was not shown.
    bool areaCanBeWritten();
    // Writes `text` to `path` through the mask library's safe writer; reports
    // a failure in an error box.
    bool write(const QString &path, const QString &text);
    // How the area's text becomes the live file.
    enum class Live {
        Install,       // a mask: filled and completed (GeneratedFiles::install)
        SaveUsersText, // the user's text as it is (GeneratedFiles::saveUsersText)
    };
    // Writes `text` over the current daemon's live file through
    // GeneratedFiles, which keeps a file of the user's found there; reports a
    // failure in an error box. `notes` receives the road's lines for the log
    // (where a file went, lines added), one a line.
    bool writeLive(Live how, const QString &text, QString *notes);
    // The confirmation after the live file was written; the notes of the
    // way are named in it and logged.
    void confirmLiveFileUpdated(const QString &notes);
    // Shows, below a dnsmasq mask, which lines the program adds to the file
    // made from it (those the area's text lacks); hidden otherwise.
    void updateAddedLinesNote();

    static void showBox(QMessageBox::Icon icon, const QString &text, const QString &informativeText);

    std::unique_ptr<Ui::EditorConfig> ui;
    // What the area shows: the mask name (in the mask view) and how faithfully.
    QString m_shownMask;
    EditorText::Fidelity m_fidelity = EditorText::Fidelity::Whole;
};

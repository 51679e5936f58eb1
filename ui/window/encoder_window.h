// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/results/batch_outcome.h"
#include "engine/job/encoding_job.h"
#include "engine/results/job_result.h"
#include "engine/files/output_check.h"
#include "ui/batch/batch_controller.h"
#include "ui/queue/file_list_panel.h"
#include "ui/settings/settings_panel.h"
#include "ui/widgets/plain_bar.h"

#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BatchDesktop;
class EncodingThread;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class EndOfBatch;
class QueueView;

// The application's only window: the file list, the settings panel, the output
// directory and the controls and display of a batch, which its BatchController runs.
// The window lays these out and connects them; controls and commands are public so
// that the window can be driven as a whole.
class EncoderWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit EncoderWindow(QWidget *parent = nullptr);
    ~EncoderWindow() override;

    // The open dialog's filter: "Media Files (*.mp4 ... *.aif);;All Files (*.*)".
    static QString media_filter();

    // One job per entry of the file list, top to bottom, all with the current settings.
    QList<EncodingJob> jobs_from_settings() const;
    // The same with where each folder's files go and what cannot be written as planned,
    // checked against the file systems of the outputs.
    OutputPlan plan_from_settings() const;

    // True from the start of a batch until its worker's end has been handled.
    bool batch_running() const { return controller->running(); }
    // True while the running batch is held by "Pause".
    bool batch_paused() const { return controller->paused(); }
    // What became of the files of the last batch started (see BatchController).
    const BatchOutcome &batch_outcome() const { return controller->outcome(); }

    // Whether the session is ending (logout, shutdown), asked when the window is
    // closed during a batch; by default the application's session manager is asked.
    void set_session_ending(std::function<bool()> ending) { session_ending = std::move(ending); }

    // Runs the batches; the window shows what it reports.
    BatchController *const controller;
    SettingsPanel *settings_panel = nullptr;
    FileListPanel *file_panel = nullptr;
    // The list as the batch's queue: each file's state, and from a result to its folder.
    QueueView *queue_view = nullptr;

    QListWidget *file_list = nullptr;
    QComboBox *format_combo = nullptr;
    QCheckBox *audio_only_check = nullptr;
    QCheckBox *keep_all_check = nullptr;
    QCheckBox *keep_dates_check = nullptr;
    QComboBox *audio_codec_combo = nullptr;
    QComboBox *bit_depth_combo = nullptr;
    QComboBox *sample_rate_combo = nullptr;
    QSpinBox *audio_bitrate_spin = nullptr;
    QGroupBox *video_group = nullptr;
    QComboBox *video_codec_combo = nullptr;
    QSpinBox *video_bitrate_spin = nullptr;
    QSpinBox *width_spin = nullptr;
    QSpinBox *height_spin = nullptr;
    QComboBox *fps_combo = nullptr;
    QLabel *output_dir_label = nullptr;
    QPushButton *browse_btn = nullptr;
    QPushButton *reset_output_dir_btn = nullptr;
    // Leave out the files whose output exists, to go on with an interrupted batch.
    QCheckBox *skip_existing_check = nullptr;
    // Write the files added from a folder into that folder's layout in the output
    // folder; only with an output folder chosen.
    QCheckBox *mirror_folders_check = nullptr;
    QPushButton *encode_btn = nullptr;
    // Runs the files of the last batch that did not get converted again, with that
    // batch's settings.
    QPushButton *retry_btn = nullptr;
    QPushButton *pause_btn = nullptr;
    QPushButton *cancel_btn = nullptr;
    // How many files the next batch converts at once: 1 at every start, up to the
    // processor's cores; not stored.
    QSpinBox *files_at_once_spin = nullptr;
    // "Pause when the battery is low" and "When done:", with what follows a batch's end.
    QCheckBox *battery_pause_check = nullptr;
    QComboBox *when_done_combo = nullptr;
    EndOfBatch *end_of_batch = nullptr;
    PlainBar *progress_bar = nullptr;
    // Beside the batch's bar: about how long the batch still needs, and at its end how
    // long it took.
    QLabel *batch_time_label = nullptr;
    // How far the running file is, and that in words with the time elapsed and left.
    QProgressBar *file_progress_bar = nullptr;
    QLabel *file_progress_label = nullptr;
    QLabel *status_label = nullptr;
    QPlainTextEdit *log_text = nullptr;

    // The worker of the last batch started, and that batch's jobs (the controller's):
    // read by those that drive the window as a whole; the window itself asks the
    // controller.
    const std::unique_ptr<EncodingThread> &encoding_thread;
    const QList<EncodingJob> &jobs;
    // The chosen output directory; none means next to each input file.
    std::optional<QString> output_dir;
    // What the desktop is told while a batch runs (sleep, dock progress, end notice).
    BatchDesktop *const desktop;

public slots:
    void update_codec_options() { settings_panel->update_codec_options(); }
    void update_bit_depth_options() { settings_panel->update_bit_depth_options(); }
    void set_dimensions(int width, int height) { settings_panel->set_dimensions(width, height); }

    void add_files() { file_panel->add_files(); }
    void add_folder() { file_panel->add_folder(); }
    void remove_files() { file_panel->remove_files(); }
    void clear_files() { file_panel->clear_files(); }
    void select_output_dir();
    // Back to "(Same as input)": each output beside its input.
    void reset_output_dir() { set_output_dir(std::nullopt); }

    void start_encoding();
    // A retry runs with its batch's files at once, which the box shows while it runs.
    void retry_failed();
    // "Retry Failed" enabled when there is something to retry, its tooltip saying with
    // which settings.
    void show_retry();
    void cancel_encoding() { controller->cancel(); }
    // Holds the running batch where it is; resume_encoding() goes on from there;
    // pause_btn does whichever applies.
    void pause_encoding() { controller->pause(); }
    void resume_encoding() { controller->resume(); }
    void pause_or_resume();

    // The worker's notifications, handed to the controller.
    void on_job_started(int current, int total, const QString &filename)
    {
        controller->on_job_started(current, total, filename);
    }
    void on_job_progress(int current, qint64 position_ms, qint64 duration_ms)
    {
        controller->on_job_progress(current, position_ms, duration_ms);
    }
    void on_job_finished(int current, const JobResult &result) { controller->on_job_finished(current, result); }
    void on_job_complete(const QString &output_file, bool success, const QString &message, int completed)
    {
        controller->on_job_complete(output_file, success, message, completed);
    }
    void on_all_complete() { controller->on_all_complete(); }
    void on_encoding_finished() { controller->on_encoding_finished(); }
    void on_output_folder_failed(const QString &folder, const QString &reason)
    {
        controller->on_output_folder_failed(folder, reason);
    }

    // Stops a running batch without asking and closes the window once it has ended; a
    // plain close when no batch runs. For "Stop and Close" and for the system's request
    // to end the application.
    void stop_and_close();

protected:
    // While a batch runs, closing asks first whether to stop it (not when the session
    // ends); stopping cancels it and the window closes itself once the worker has
    // ended, so no thread or child outlives the window.
    void closeEvent(QCloseEvent *event) override;

private:
    void init_ui();
    QLayout *output_row(QWidget *parent);
    QLayout *button_row(QWidget *parent);
    void connect_controller();

    // What the controller reports, shown.
    void show_started(int total);
    void show_state(BatchController::State state);
    // The batch bar's description says which file of how many runs, or what it shows.
    void show_running_file(int current, int total);
    void show_log(const QStringList &lines);
    // With several files at once, the batch bar shows the batch's share, in this many
    // steps.
    static constexpr int batch_share_steps = 1000;
    void show_batch_share(double fraction);
    double batch_share = 0;
    void show_batch_progress(int completed, int total);
    void show_file_view();
    // The batch's end: what was chosen for it, then the "Complete" box.
    void show_outcome();
    void show_complete_box();

    void ask_before_closing();
    void set_output_dir(const std::optional<QString> &dir);

    bool close_when_finished = false;
    // The question asked when the window is closed during a batch, while it is shown.
    QPointer<QMessageBox> close_question;
    std::function<bool()> session_ending;
};

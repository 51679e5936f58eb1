// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/batch_outcome.h"
#include "engine/encoding_job.h"
#include "engine/encoding_thread.h"
#include "ui/batch_estimate.h"
#include "ui/file_estimate.h"
#include "ui/plain_bar.h"
#include "ui/run_clock.h"

#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class BatchDesktop;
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
class QTimer;

// The application's only window: the file list, every encoding setting, the output
// directory and the control of a batch with its progress bars, status line and log.
// Controls and commands are public so that the window can be driven as a whole.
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

    // True from the start of a batch until its worker's end has been handled.
    bool batch_running() const { return running; }
    // True while the running batch is held by "Pause".
    bool batch_paused() const { return paused; }

    // What became of the files of the last batch started, as far as its worker has
    // reported; complete once the batch has ended (the summary line and the
    // "Complete" box show it).
    const BatchOutcome &batch_outcome() const { return outcome; }

    QListWidget *file_list = nullptr;
    QComboBox *format_combo = nullptr;
    QCheckBox *audio_only_check = nullptr;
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
    QPushButton *reset_output_dir_btn = nullptr;
    // Leave out the files whose output exists, to go on with an interrupted batch.
    QCheckBox *skip_existing_check = nullptr;
    QPushButton *encode_btn = nullptr;
    QPushButton *pause_btn = nullptr;
    QPushButton *cancel_btn = nullptr;
    PlainBar *progress_bar = nullptr;
    // Beside the batch's bar: about how long the batch still needs, and at its end how
    // long it took.
    QLabel *batch_time_label = nullptr;
    // How far the running file is, and that in words with the time elapsed and left.
    QProgressBar *file_progress_bar = nullptr;
    QLabel *file_progress_label = nullptr;
    QLabel *status_label = nullptr;
    QPlainTextEdit *log_text = nullptr;

    // The worker of the last batch started, and that batch's jobs.
    std::unique_ptr<EncodingThread> encoding_thread;
    QList<EncodingJob> jobs;
    // The chosen output directory; none means next to each input file.
    std::optional<QString> output_dir;
    // What the desktop is told while a batch runs (sleep, dock progress, end notice).
    BatchDesktop *desktop = nullptr;

public slots:
    void update_codec_options();
    void update_bit_depth_options();
    void set_dimensions(int width, int height);

    void add_files();
    void remove_files();
    void clear_files();
    void select_output_dir();
    // Back to "(Same as input)": each output beside its input.
    void reset_output_dir();

    void start_encoding();
    void cancel_encoding();
    // Holds the running batch where it is: its FFmpeg is stopped, no further file starts,
    // the file's clock stands still and the computer may sleep. resume_encoding() goes
    // on from there; pause_btn does whichever applies.
    void pause_encoding();
    void resume_encoding();
    void pause_or_resume();

    void on_job_started(int current, int total, const QString &filename);
    void on_job_skipped(int current);
    // Called up to ten times a second for hours: it only stores the figures. The file
    // bar and its text show a new bar position or percentage within a quarter of a
    // second, a new time left with the next whole second of the file's time.
    void on_job_progress(int current, qint64 position_ms, qint64 duration_ms);
    void on_job_finished(int completed, const JobResult &result);
    void on_job_complete(const QString &output_file, bool success, const QString &message, int completed);
    void on_all_complete();
    void on_encoding_finished();
    void on_output_folder_failed(const QString &folder, const QString &reason);

    // Stops a running batch without asking and closes the window once it has ended; a
    // plain close when no batch runs. For "Stop and Close" and for the system's request
    // to end the application.
    void stop_and_close();

protected:
    // While a batch runs, closing asks first whether to stop it (not when the session
    // ends); stopping cancels it and the window closes itself once the worker has
    // ended, so no thread or child outlives the window.
    void closeEvent(QCloseEvent *event) override;
    // Drops of local files and folders on the file list's viewport.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init_ui();
    void ask_before_closing();
    void append_log(const QString &text);
    void add_to_file_list(const QStringList &paths);
    void process_pending_events();
    void set_output_dir(const std::optional<QString> &dir);
    // The file bar and its text from the state below, at once or within a quarter of
    // a second.
    void show_file_progress();
    void show_file_progress_soon();
    // Wakes the window just after the running file's elapsed time reaches its next
    // whole second, so the time shown moves on also while no progress arrives.
    void arm_file_tick();
    // The status line while paused, for the file last announced.
    QString paused_status() const;
    // The batch's time left beside its bar, and the dock's share done.
    void show_batch_time();
    void show_batch_fraction();

    bool running = false;
    bool paused = false;
    // The file last announced by job_started (number 0 before the first), and what the
    // status line says while the batch is not paused.
    int status_job = 0;
    int status_total = 0;
    QString status_file;
    QString running_status;
    BatchOutcome outcome;
    // The position of the job the worker last announced as skipped, 0 for none.
    int skipped_job = 0;
    bool close_when_finished = false;
    // The question asked when the window is closed during a batch, while it is shown.
    QPointer<QMessageBox> close_question;
    bool processing_events = false;

    // The file the file bar shows: whether it runs or how it ended, its job's 1-based
    // number while it runs (else 0), the time spent on it and the position and
    // duration FFmpeg last reported (duration -1 while unknown).
    enum class FileState { none, running, succeeded, stopped, skipped };
    FileState file_state = FileState::none;
    int file_job = 0;
    RunClock file_clock;
    qint64 file_position_ms = 0;
    qint64 file_duration_ms = -1;
    QTimer *file_tick = nullptr;
    FileEstimate file_estimate;
    // The running batch: its files' weights and pace, and its running time.
    BatchEstimate batch_estimate;
    RunClock batch_clock;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/encoder_window.h"

#include "desktop/batch_desktop.h"
#include "engine/app_identity.h"
#include "engine/format_rules.h"
#include "engine/program_lookup.h"
#include "ui/file_list_panel.h"
#include "ui/progress_panel.h"
#include "ui/settings_panel.h"
#include "ui/widget_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Sets a bar's value for the window's next paint. QProgressBar::setValue paints the bar
// at once, outside the window's own painting; with updates held back it only marks the
// bar for the next paint, where it joins whatever else has changed.
void set_value_for_next_paint(QProgressBar *bar, int value)
{
    if (bar->value() == value)
        return;
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}

} // namespace

EncoderWindow::EncoderWindow(QWidget *parent)
    : QMainWindow(parent), controller(new BatchController(this)), encoding_thread(controller->worker()),
      jobs(controller->jobs()), desktop(controller->desktop()),
      session_ending([] { return qGuiApp && qGuiApp->isSavingSession(); })
{
    init_ui();
    connect_controller();
    // One search for FFmpeg at start-up, where the batch will look for it, so a user
    // learns before setting up a batch that every job would fail; the batch itself
    // still runs as usual.
    if (find_program(QStringLiteral("ffmpeg")).isEmpty())
#if defined(Q_OS_WIN)
        log_text->appendPlainText(
            tr("FFmpeg was not found. Put ffmpeg.exe in the folder of Tarnwhistle (%1), or install "
               "FFmpeg, put the folder that holds ffmpeg.exe on PATH and restart Tarnwhistle.")
                .arg(program_folder()));
#else
        log_text->appendPlainText(
            tr("FFmpeg was not found on the executable search path (PATH). Install FFmpeg (for "
               "example: sudo apt install ffmpeg) and make sure the ffmpeg program is on PATH, "
               "then restart Tarnwhistle."));
#endif
}

// A batch still running here is ended by the controller's worker, which cancels and
// waits for it.
EncoderWindow::~EncoderWindow() = default;

void EncoderWindow::init_ui()
{
    setWindowTitle(APP_NAME);
    setMinimumSize(950, 750);
    resize(1100, 850);

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *main_layout = new QVBoxLayout(central);

    auto *header = new QLabel(APP_NAME, central);
    header->setFont(QFont(QStringLiteral("Courier"), 18, QFont::Bold));
    main_layout->addLayout(row({header, nullptr}));
    file_panel = new FileListPanel(central);
    file_list = file_panel->file_list;
    main_layout->addWidget(file_panel);

    // The settings panel in a scroll area.
    auto *scroll = new QScrollArea(central);
    scroll->setWidgetResizable(true);
    // Low enough that the window's minimum size holds every row below the settings at
    // its full height; the settings scroll within what is left.
    scroll->setMinimumHeight(220);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own: Tab goes from "Clear All" straight to the first setting,
    // and the area scrolls to whichever setting takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    settings_panel = new SettingsPanel(scroll);
    scroll->setWidget(settings_panel);
    main_layout->addWidget(scroll);
    format_combo = settings_panel->format_combo;
    audio_only_check = settings_panel->audio_only_check;
    audio_codec_combo = settings_panel->audio_codec_combo;
    bit_depth_combo = settings_panel->bit_depth_combo;
    sample_rate_combo = settings_panel->sample_rate_combo;
    audio_bitrate_spin = settings_panel->audio_bitrate_spin;
    video_group = settings_panel->video_group;
    video_codec_combo = settings_panel->video_codec_combo;
    video_bitrate_spin = settings_panel->video_bitrate_spin;
    width_spin = settings_panel->width_spin;
    height_spin = settings_panel->height_spin;
    fps_combo = settings_panel->fps_combo;

    main_layout->addLayout(output_row(central));
    main_layout->addLayout(button_row(central));
    auto *progress = new ProgressPanel(central);
    progress_bar = progress->progress_bar;
    batch_time_label = progress->batch_time_label;
    file_progress_bar = progress->file_progress_bar;
    file_progress_label = progress->file_progress_label;
    status_label = progress->status_label;
    status_label->setText(controller->status_text());
    log_text = progress->log_text;
    main_layout->addWidget(progress);
    set_output_dir(std::nullopt);
}

QLayout *EncoderWindow::output_row(QWidget *parent)
{
    output_dir_label = new QLabel(tr("(Same as input)"), parent);
    output_dir_label->setObjectName(QStringLiteral("output_dir_label"));
    // Shows a path: never taken for markup, whatever its characters.
    output_dir_label->setTextFormat(Qt::PlainText);
    auto *browse_btn = new QPushButton(tr("Browse..."), parent);
    connect(browse_btn, &QPushButton::clicked, this, &EncoderWindow::select_output_dir);
    browse_btn->setAccessibleDescription(tr("Choose the folder the output files are written to"));
    reset_output_dir_btn = new QPushButton(tr("Same as Input"), parent);
    reset_output_dir_btn->setObjectName(QStringLiteral("reset_output_dir_btn"));
    reset_output_dir_btn->setToolTip(
        tr("Forget the chosen folder and write each output file beside its input file again."));
    connect(reset_output_dir_btn, &QPushButton::clicked, this, &EncoderWindow::reset_output_dir);
    auto *layout = new QHBoxLayout;
    // The folder is chosen with "Browse...", which the label names.
    layout->addWidget(label_for(tr("&Output Directory:"), browse_btn));
    layout->addWidget(output_dir_label, 1);
    layout->addWidget(browse_btn);
    layout->addWidget(reset_output_dir_btn);
    // Continues an interrupted batch: an output is only ever there complete.
    skip_existing_check = new QCheckBox(tr("Skip files already converted"), parent);
    skip_existing_check->setObjectName(QStringLiteral("skip_existing_check"));
    skip_existing_check->setToolTip(
        tr("Leave out every file whose output file is there already, for instance to go on with a batch "
           "that was interrupted. Tarnwhistle gives an output file its name only once it is complete."));
    layout->addWidget(skip_existing_check);
    return layout;
}

QLayout *EncoderWindow::button_row(QWidget *parent)
{
    encode_btn = new QPushButton(tr("Start Encoding"), parent);
    encode_btn->setObjectName(QStringLiteral("encode_btn"));
    encode_btn->setMinimumHeight(40);
    pause_btn = new QPushButton(tr("Pause"), parent);
    pause_btn->setObjectName(QStringLiteral("pause_btn"));
    pause_btn->setMinimumHeight(40);
    pause_btn->setEnabled(false);
    pause_btn->setToolTip(tr("Stop the conversion where it is, for instance to free the computer for a while. "
                             "Nothing is lost: \"Resume\" goes on from the same place. The computer may go to "
                             "sleep while the batch is paused."));
    cancel_btn = new QPushButton(tr("Cancel"), parent);
    cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
    cancel_btn->setMinimumHeight(40);
    cancel_btn->setEnabled(false);
    connect(encode_btn, &QPushButton::clicked, this, &EncoderWindow::start_encoding);
    connect(pause_btn, &QPushButton::clicked, this, &EncoderWindow::pause_or_resume);
    connect(cancel_btn, &QPushButton::clicked, this, &EncoderWindow::cancel_encoding);
    return row({encode_btn, pause_btn, cancel_btn});
}

void EncoderWindow::connect_controller()
{
    connect(controller, &BatchController::started, this, &EncoderWindow::show_started);
    connect(controller, &BatchController::state_changed, this, &EncoderWindow::show_state);
    connect(controller, &BatchController::status_changed, status_label, &QLabel::setText);
    connect(controller, &BatchController::log_lines, this, &EncoderWindow::show_log);
    connect(controller, &BatchController::batch_progress, this, &EncoderWindow::show_batch_progress);
    connect(controller, &BatchController::file_view_changed, this, &EncoderWindow::show_file_view);
    connect(controller, &BatchController::batch_ended, this, &EncoderWindow::show_outcome);
    controller->set_watched([this] { return isActiveWindow(); });
    // Asked for only when the taskbar button is first updated, once the window is up.
    desktop->set_window([this] { return quintptr(winId()); });
}

void EncoderWindow::update_codec_options()
{
    settings_panel->update_codec_options();
}

void EncoderWindow::update_bit_depth_options()
{
    settings_panel->update_bit_depth_options();
}

void EncoderWindow::set_dimensions(int width, int height)
{
    settings_panel->set_dimensions(width, height);
}

void EncoderWindow::add_files()
{
    file_panel->add_files();
}

QString EncoderWindow::media_filter()
{
    return FileListPanel::media_filter();
}

void EncoderWindow::remove_files()
{
    file_panel->remove_files();
}

void EncoderWindow::clear_files()
{
    file_panel->clear_files();
}

void EncoderWindow::select_output_dir()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Select Output Directory"));
    if (dir.isEmpty())
        return;
    set_output_dir(dir);
}

void EncoderWindow::reset_output_dir()
{
    set_output_dir(std::nullopt);
}

void EncoderWindow::set_output_dir(const std::optional<QString> &dir)
{
    output_dir = dir;
    output_dir_label->setText(dir ? QDir::toNativeSeparators(*dir) : tr("(Same as input)"));
    reset_output_dir_btn->setEnabled(dir.has_value());
}

QList<EncodingJob> EncoderWindow::jobs_from_settings() const
{
    return format_rules::jobs_for(file_panel->paths(), settings_panel->settings(), output_dir);
}

void EncoderWindow::start_encoding()
{
    if (file_list->count() == 0) {
        QMessageBox::warning(this, tr("No Files"), tr("Please add files to encode."));
        return;
    }
    // A call made while a batch runs must not replace (and so wait for) its worker.
    if (!controller->running())
        controller->start(jobs_from_settings(), skip_existing_check->isChecked());
}

void EncoderWindow::cancel_encoding()
{
    controller->cancel();
}

void EncoderWindow::pause_or_resume()
{
    if (controller->paused())
        resume_encoding();
    else
        pause_encoding();
}

void EncoderWindow::pause_encoding()
{
    controller->pause();
}

void EncoderWindow::resume_encoding()
{
    controller->resume();
}

void EncoderWindow::on_job_started(int current, int total, const QString &filename)
{
    controller->on_job_started(current, total, filename);
}

void EncoderWindow::on_job_progress(int current, qint64 position_ms, qint64 duration_ms)
{
    controller->on_job_progress(current, position_ms, duration_ms);
}

void EncoderWindow::on_job_finished(int completed, const JobResult &result)
{
    controller->on_job_finished(completed, result);
}

void EncoderWindow::on_job_complete(const QString &output_file, bool success, const QString &message,
                                    int completed)
{
    controller->on_job_complete(output_file, success, message, completed);
}

void EncoderWindow::on_all_complete()
{
    controller->on_all_complete();
}

void EncoderWindow::on_encoding_finished()
{
    controller->on_encoding_finished();
}

void EncoderWindow::on_output_folder_failed(const QString &folder, const QString &reason)
{
    controller->on_output_folder_failed(folder, reason);
}

void EncoderWindow::show_started(int total)
{
    progress_bar->setMaximum(total);
    progress_bar->setValue(0);
    log_text->clear();
}

void EncoderWindow::show_state(BatchController::State state)
{
    using State = BatchController::State;
    encode_btn->setEnabled(state == State::idle);
    cancel_btn->setEnabled(state == State::running || state == State::paused);
    pause_btn->setText(state == State::paused ? tr("Resume") : tr("Pause"));
    pause_btn->setEnabled(controller->can_pause());
    progress_bar->set_held(state == State::paused);
}

void EncoderWindow::show_log(const QStringList &lines)
{
    log_text->appendPlainText(lines.join(QLatin1Char('\n')));
}

void EncoderWindow::show_batch_progress(int completed, int total)
{
    if (completed < 0) {
        // Maximum and minimum both 0: the bar shows the busy indicator.
        progress_bar->setMaximum(0);
        progress_bar->setMinimum(0);
        return;
    }
    progress_bar->setMaximum(total);
    set_value_for_next_paint(progress_bar, completed);
}

void EncoderWindow::show_file_view()
{
    // Neither repaints anything when what it shows has not changed.
    set_value_for_next_paint(file_progress_bar, controller->file_bar_value());
    file_progress_label->setText(controller->file_text());
    batch_time_label->setText(controller->batch_time_text());
}

void EncoderWindow::show_outcome()
{
    // The question whether to stop has no more point.
    if (close_question)
        close_question->reject();
    if (close_when_finished) {
        // The user closed the window during the batch: finish that close now.
        close();
        return;
    }
    // The counts and the first failures with their reasons, so that someone who comes
    // back to a finished batch learns from the box alone what worked and what did not.
    QMessageBox box(QMessageBox::Information, tr("Complete"), tr("All encoding jobs finished!"), QMessageBox::Ok,
                    this);
    // Shown as plain text, so file names and FFmpeg's words are never taken for
    // markup: the box decides by the first line, and the counts hold none.
    const QString details = controller->outcome().details();
    box.setInformativeText(details);
    widen_for(box, details);
    box.exec();
    controller->outcome_seen();
}

void EncoderWindow::closeEvent(QCloseEvent *event)
{
    if (!controller->running()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    // A session that ends asks nobody; a user is asked first, since one stray click
    // would end a night's batch.
    if (close_when_finished || session_ending()) {
        stop_and_close();
        return;
    }
    ask_before_closing();
}

void EncoderWindow::ask_before_closing()
{
    if (close_question) {
        close_question->raise();
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Question, APP_NAME,
                                tr("A batch is running. Stop it and close Tarnwhistle?"), QMessageBox::NoButton,
                                this);
    box->setObjectName(QStringLiteral("close_question"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *keep = box->addButton(tr("Keep Converting"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keep_converting_btn"));
    QPushButton *stop = box->addButton(tr("Stop and Close"), QMessageBox::AcceptRole);
    stop->setObjectName(QStringLiteral("stop_and_close_btn"));
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    // Only the button itself stops the batch; any other end of the box keeps it going.
    connect(stop, &QPushButton::clicked, this, &EncoderWindow::stop_and_close);
    close_question = box;
    box->open();
}

void EncoderWindow::stop_and_close()
{
    if (!controller->running()) {
        close();
        return;
    }
    // Never wait for the worker here: cancel it and close once its end arrives.
    close_when_finished = true;
    controller->window_closing();
    if (!encoding_thread->cancelled())
        controller->cancel();
}

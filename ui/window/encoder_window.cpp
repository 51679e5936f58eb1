// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/encoder_window.h"

#include "desktop/batch_desktop.h"
#include "engine/common/app_identity.h"
#include "engine/job/format_rules.h"
#include "engine/ffmpeg/program_lookup.h"
#include "ui/batch/desktop_report.h"
#include "ui/power/end_of_batch.h"
#include "ui/power/power_panel.h"
#include "ui/progress/progress_panel.h"
#include "ui/queue/file_list_panel.h"
#include "ui/queue/queue_view.h"
#include "ui/settings/settings_panel.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/widget_helpers.h"
#include "ui/window/batch_boxes.h"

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
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

EncoderWindow::EncoderWindow(QWidget *parent)
    : QMainWindow(parent), controller(new BatchController(this)), encoding_thread(controller->worker()),
      jobs(controller->jobs()), desktop(new BatchDesktop(APP_NAME, APP_ID, this)),
      session_ending([] { return qGuiApp && qGuiApp->isSavingSession(); })
{
    // The desktop hears of the batch's end before the window shows its box.
    report_to_desktop(controller, desktop);
    init_ui();
    connect_controller();
    // What a drop of folders left out, and a result the desktop could not open or show,
    // said in the log.
    connect(file_panel, &FileListPanel::log_line, log_text, &QPlainTextEdit::appendPlainText);
    connect(queue_view, &QueueView::log_line, log_text, &QPlainTextEdit::appendPlainText);
    // One search for FFmpeg at start-up, where the batch will look for it, so a user
    // learns before setting up a batch that every job would fail; the batch itself
    // still runs as usual.
    if (find_program(QStringLiteral("ffmpeg")).isEmpty())
        log_text->appendPlainText(missing_ffmpeg_notice());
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
    mirror_folders_check = file_panel->mirror_folders_check;
    queue_view = new QueueView(controller, file_panel, this);
    main_layout->addWidget(file_panel);

    // The settings panel in a scroll area.
    auto *scroll = new QScrollArea(central);
    scroll->setWidgetResizable(true);
    // Low enough that the window's minimum size holds every row below the settings at
    // its full height; the settings scroll within what is left.
    scroll->setMinimumHeight(180);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own: Tab goes from "Clear All" straight to the first setting,
    // and the area scrolls to whichever setting takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    settings_panel = new SettingsPanel(scroll);
    scroll->setWidget(settings_panel);
    main_layout->addWidget(scroll);
    format_combo = settings_panel->format_combo;
    audio_only_check = settings_panel->audio_only_check;
    keep_all_check = settings_panel->keep_all_check;
    keep_dates_check = settings_panel->keep_dates_check;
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
    output_dir_label = new ElidedLabel(tr("(Same as input)"), parent);
    output_dir_label->setObjectName(QStringLiteral("output_dir_label"));
    // Shows a path: never taken for markup, whatever its characters.
    output_dir_label->setTextFormat(Qt::PlainText);
    browse_btn = new QPushButton(tr("Browse..."), parent);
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
    retry_btn = new QPushButton(tr("Retry Failed"), parent);
    retry_btn->setObjectName(QStringLiteral("retry_btn"));
    retry_btn->setMinimumHeight(40);
    show_retry();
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
    files_at_once_spin = number_box(QStringLiteral("files_at_once_spin"), 1, BatchController::most_files_at_once(),
                                    1, parent);
    files_at_once_spin->setToolTip(
        tr("How many files are converted at the same time. For sound files a number near the processor's "
           "cores (%n here) converts a large batch several times faster, since each audio encoder uses one "
           "core. For video it gains little: the video encoder already uses all the cores.",
           nullptr, BatchController::most_files_at_once()));
    files_at_once_spin->setAccessibleDescription(tr("Number of files converted at the same time"));
    auto *files_at_once_label = label_for(tr("Files &at once:"), files_at_once_spin);
    connect(encode_btn, &QPushButton::clicked, this, &EncoderWindow::start_encoding);
    connect(retry_btn, &QPushButton::clicked, this, &EncoderWindow::retry_failed);
    connect(pause_btn, &QPushButton::clicked, this, &EncoderWindow::pause_or_resume);
    connect(cancel_btn, &QPushButton::clicked, this, &EncoderWindow::cancel_encoding);
    // A batch through the night, below the buttons that run it: beside them the four
    // buttons and its texts do not fit the window's least width in every language.
    auto *power = new PowerPanel(desktop, parent);
    battery_pause_check = power->battery_pause_check;
    when_done_combo = power->when_done_combo;
    end_of_batch = power->end_of_batch;
    auto *rows = new QVBoxLayout;
    rows->addLayout(row({encode_btn, retry_btn, pause_btn, cancel_btn, files_at_once_label, files_at_once_spin}));
    rows->addWidget(power, 0, Qt::AlignLeft);
    return rows;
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
    connect(controller, &BatchController::file_started, this, &EncoderWindow::show_running_file);
    connect(controller, &BatchController::batch_fraction, this, &EncoderWindow::show_batch_share);
    connect(controller, &BatchController::file_finished, this,
            [this] { show_running_file(controller->first_running(), int(controller->jobs().size())); });
    connect(controller, &BatchController::file_statuses_changed, this, &EncoderWindow::show_retry);
    // A retry runs with the settings of its batch, whatever the window shows now.
    // A change of the settings ends what the entries' states meant.
    connect(settings_panel, &SettingsPanel::settings_changed, controller, &BatchController::forget_statuses);
    connect(skip_existing_check, &QCheckBox::toggled, controller, &BatchController::forget_statuses);
    connect(mirror_folders_check, &QCheckBox::toggled, controller, &BatchController::forget_statuses);
    controller->set_known_duration([this](const QString &input) { return file_panel->probed_duration_ms(input); });
    controller->set_known_probes([this] { return file_panel->probed_files(); });
    connect(battery_pause_check, &QCheckBox::toggled, controller, &BatchController::set_battery_pause);
    connect(end_of_batch, &EndOfBatch::log_line, log_text, &QPlainTextEdit::appendPlainText);
    controller->set_watched([this] { return isActiveWindow(); });
    // Asked for only when the taskbar button is first updated, once the window is up.
    desktop->set_window([this] { return quintptr(winId()); });
}

QString EncoderWindow::media_filter()
{
    return FileListPanel::media_filter();
}

void EncoderWindow::select_output_dir()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Select Output Directory"));
    if (dir.isEmpty())
        return;
    set_output_dir(dir);
}

void EncoderWindow::set_output_dir(const std::optional<QString> &dir)
{
    output_dir = dir;
    output_dir_label->setText(dir ? QDir::toNativeSeparators(*dir) : tr("(Same as input)"));
    reset_output_dir_btn->setEnabled(dir.has_value() && !controller->running());
    mirror_folders_check->setEnabled(dir.has_value() && !controller->running());
    controller->forget_statuses();
}

QList<EncodingJob> EncoderWindow::jobs_from_settings() const
{
    return plan_from_settings().jobs;
}

OutputPlan EncoderWindow::plan_from_settings() const
{
    return plan_outputs(file_panel->listed_files(), settings_panel->settings(), output_dir,
                        mirror_folders_check->isChecked(), &FileSystemRules::at);
}

void EncoderWindow::start_encoding()
{
    if (file_list->count() == 0) {
        QMessageBox::warning(this, tr("No Files"), tr("Please add files to encode."));
        return;
    }
    // A call made while a batch runs must not replace (and so wait for) its worker.
    if (controller->running())
        return;
    const OutputPlan plan = plan_from_settings();
    // The files that cannot be written as planned, named before anything starts.
    if (!plan.problems.isEmpty() && !ask_to_go_on_without(this, plan.jobs, plan.problems))
        return;
    controller->set_files_at_once(files_at_once_spin->value());
    controller->start(plan.jobs, skip_existing_check->isChecked(), plan.places, plan.problems);
}

void EncoderWindow::retry_failed()
{
    if (controller->retry())
        files_at_once_spin->setValue(controller->files_at_once());
}

void EncoderWindow::pause_or_resume()
{
    if (controller->paused())
        resume_encoding();
    else
        pause_encoding();
}

void EncoderWindow::show_started(int total)
{
    progress_bar->setMaximum(total);
    progress_bar->setValue(0);
    log_text->clear();
}

void EncoderWindow::show_retry()
{
    retry_btn->setEnabled(controller->can_retry());
    // Which settings it runs with, since the window may show others by now.
    QString tip = tr("Convert again, with the settings their batch had, the files of the last batch "
                     "that failed, timed out, were cancelled or were not started.");
    const QString what = controller->retry_words();
    if (!what.isEmpty())
        tip += QLatin1Char('\n') + what + QLatin1Char('.');
    retry_btn->setToolTip(tip);
}

void EncoderWindow::show_state(BatchController::State state)
{
    using State = BatchController::State;
    const bool idle = state == State::idle;
    encode_btn->setEnabled(idle);
    show_retry();
    // What the window shows is what the batch does: its files and settings are its own.
    file_panel->set_editable(idle);
    settings_panel->setEnabled(idle);
    for (QWidget *control : std::initializer_list<QWidget *>{browse_btn, skip_existing_check, files_at_once_spin})
        control->setEnabled(idle);
    reset_output_dir_btn->setEnabled(idle && output_dir.has_value());
    mirror_folders_check->setEnabled(idle && output_dir.has_value());
    cancel_btn->setEnabled(state == State::running || state == State::paused);
    pause_btn->setText(state == State::paused ? tr("Resume") : tr("Pause"));
    pause_btn->setEnabled(controller->can_pause());
    progress_bar->set_held(state == State::paused);
}

void EncoderWindow::show_running_file(int current, int total)
{
    progress_bar->setAccessibleDescription(current > 0 ? tr("Converting file %1 of %2").arg(current).arg(total)
                                                       : ProgressPanel::batch_bar_description());
}

void EncoderWindow::show_log(const QStringList &lines)
{
    log_text->appendPlainText(lines.join(QLatin1Char('\n')));
}

void EncoderWindow::show_batch_progress(int completed, int total)
{
    // With several files at once the bar shows the batch's share (show_batch_share),
    // full at the end.
    if (controller->several_at_once()) {
        if (completed == total) {
            progress_bar->setMaximum(batch_share_steps);
            set_value_for_next_paint(progress_bar, batch_share_steps);
        }
        return;
    }
    if (completed < 0) {
        // Maximum and minimum both 0: the bar shows the busy indicator.
        progress_bar->setMaximum(0);
        progress_bar->setMinimum(0);
        return;
    }
    progress_bar->setMaximum(total);
    set_value_for_next_paint(progress_bar, completed);
}

void EncoderWindow::show_batch_share(double fraction)
{
    // Shown with the file's view, at most four times a second: the share moves with
    // every report of every running file.
    batch_share = fraction;
}

void EncoderWindow::show_file_view()
{
    // Neither repaints anything when what it shows has not changed.
    set_value_for_next_paint(file_progress_bar, controller->file_bar_value());
    if (controller->several_at_once() && controller->running()) {
        progress_bar->setMaximum(batch_share_steps);
        set_value_for_next_paint(progress_bar, int(std::lround(batch_share * batch_share_steps)));
    }
    ProgressPanel::show_time(file_progress_label, controller->file_text());
    ProgressPanel::show_time(batch_time_label, controller->batch_time_text());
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
    // What was chosen for a batch that ended by itself comes first, since nobody may be
    // there to close a box at night; the "Complete" box waits behind its countdown.
    if (controller->ended_by_itself())
        end_of_batch->batch_ended(jobs, log_text->toPlainText().split(QLatin1Char('\n')),
                                  [this] { show_complete_box(); });
    else
        show_complete_box();
}

void EncoderWindow::show_complete_box()
{
    show_outcome_box(this, controller->outcome());
    desktop->outcome_seen();
}

void EncoderWindow::closeEvent(QCloseEvent *event)
{
    if (!controller->running()) {
        // A countdown still shown ends with the window, and nothing follows it.
        end_of_batch->cancel();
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
    QPushButton *stop = nullptr;
    QMessageBox *box = make_close_question(this, stop);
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
    desktop->window_closing();
    if (!controller->cancel_requested())
        controller->cancel();
}

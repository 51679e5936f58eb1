// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/encoder_window.h"

#include "app/constants.h"
#include "desktop/batch_desktop.h"
#include "engine/media_files.h"
#include "engine/program_lookup.h"
#include "ui/file_progress.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The longest the file bar and its text lag behind a change of the running file. The
// changes of that time are shown together: a fast file repaints them at most four
// times a second, and a batch of files that end at once hardly more often.
constexpr int file_refresh_ms = 250;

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

// A fixed, non-editable choice list with its objectName.
QComboBox *choice_list(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->addItems(items);
    return combo;
}

QSpinBox *number_box(const QString &name, int minimum, int maximum, int value, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

// A row of widgets; a null entry stands for the stretch at that place.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets) {
        if (widget)
            layout->addWidget(widget);
        else
            layout->addStretch();
    }
    return layout;
}

// The label that names `control`, beside it in the same parent: its Alt+letter moves
// the focus to the control, and screen readers take the label as the control's name.
QLabel *label_for(const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
}

// Makes the label as large as the largest of the texts it will show, and fixed: a new
// text repaints the label alone, without laying out the window again. It starts empty.
void fix_size_for(QLabel *label, const QStringList &texts)
{
    QSize largest;
    for (const QString &text : texts) {
        label->setText(text);
        largest = largest.expandedTo(label->sizeHint());
    }
    label->setFixedSize(largest);
    label->clear();
}

void select_item(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// A message box sizes itself by its main text and wraps its informative text to
// that width, which breaks each "name: reason" line of a batch's end in two. A spacer
// below the texts makes the box as wide as its longest line, up to a limit.
void widen_for(QMessageBox &box, const QString &text)
{
    constexpr int widest = 720;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QFontMetrics metrics(box.font());
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = qMax(width, metrics.horizontalAdvance(line));
    // Room for the icon beside the text.
    width += 4 * metrics.height();
    grid->addItem(new QSpacerItem(qMin(width, widest), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// A drop on the file list only reads the dropped files' names: it takes them as a copy
// (or a link), never as a move, so a file manager never deletes what was dropped.
Qt::DropAction drop_action_for(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace

EncoderWindow::EncoderWindow(QWidget *parent) : QMainWindow(parent)
{
    init_ui();
    desktop = new BatchDesktop(APP_NAME, APP_ID, this);
    connect(desktop, &BatchDesktop::log_line, this, &EncoderWindow::append_log);
    // Asked for only when the taskbar button is first updated, once the window is up.
    desktop->set_window([this] { return quintptr(winId()); });
    // One search for FFmpeg at start-up, where the batch will look for it, so a user
    // learns before setting up a batch that every job would fail; the batch itself
    // still runs as usual.
    if (find_program(QStringLiteral("ffmpeg")).isEmpty())
#if defined(Q_OS_WIN)
        append_log(tr("FFmpeg was not found. Put ffmpeg.exe in the folder of Tarnwhistle (%1), or install "
                      "FFmpeg, put the folder that holds ffmpeg.exe on PATH and restart Tarnwhistle.")
                       .arg(program_folder()));
#else
        append_log(tr("FFmpeg was not found on the executable search path (PATH). Install FFmpeg (for "
                      "example: sudo apt install ffmpeg) and make sure the ffmpeg program is on PATH, "
                      "then restart Tarnwhistle."));
#endif
}

// A batch still running here (the application quits without closing the window)
// is ended by the worker's own destructor, which cancels and waits for it.
EncoderWindow::~EncoderWindow() = default;

void EncoderWindow::init_ui()
{
    setWindowTitle(APP_NAME);
    setMinimumSize(950, 750);
    resize(1100, 850);

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *main_layout = new QVBoxLayout(central);

    // Header.
    auto *header = new QLabel(APP_NAME, central);
    header->setFont(QFont(QStringLiteral("Courier"), 18, QFont::Bold));
    main_layout->addLayout(row({header, nullptr}));

    // Input files.
    auto *input_group = new QGroupBox(tr("Input Files"), central);
    auto *input_layout = new QVBoxLayout(input_group);
    file_list = new QListWidget(input_group);
    file_list->setObjectName(QStringLiteral("file_list"));
    file_list->setMinimumHeight(120);
    file_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Files and folders dropped from a file manager are appended (see eventFilter);
    // the list itself starts no drags, so its entries are never reordered by one.
    file_list->viewport()->setAcceptDrops(true);
    file_list->viewport()->installEventFilter(this);
    // The Delete key removes the selected entry while the list has the focus.
    auto *delete_key = new QShortcut(QKeySequence::Delete, file_list);
    delete_key->setContext(Qt::WidgetShortcut);
    connect(delete_key, &QShortcut::activated, this, &EncoderWindow::remove_files);
    file_list->setAccessibleName(tr("Files to convert"));
    file_list->setAccessibleDescription(tr("The input files of the next batch, converted from top to bottom"));
    input_layout->addWidget(file_list);
    auto *add_btn = new QPushButton(tr("Add Files"), input_group);
    auto *remove_btn = new QPushButton(tr("Remove Selected"), input_group);
    auto *clear_btn = new QPushButton(tr("Clear All"), input_group);
    connect(add_btn, &QPushButton::clicked, this, &EncoderWindow::add_files);
    connect(remove_btn, &QPushButton::clicked, this, &EncoderWindow::remove_files);
    connect(clear_btn, &QPushButton::clicked, this, &EncoderWindow::clear_files);
    // Ctrl+O, as in every program that opens files.
    auto *open_key = new QShortcut(QKeySequence::Open, this);
    connect(open_key, &QShortcut::activated, this, &EncoderWindow::add_files);
    add_btn->setToolTip(tr("Add files to the list (%1)").arg(open_key->key().toString(QKeySequence::NativeText)));
    input_layout->addLayout(row({add_btn, remove_btn, clear_btn, nullptr}));
    main_layout->addWidget(input_group);

    // Settings panel in a scroll area.
    auto *scroll = new QScrollArea(central);
    scroll->setWidgetResizable(true);
    // Low enough that the window's minimum size holds every row below the settings at
    // its full height; the settings scroll within what is left.
    scroll->setMinimumHeight(220);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own: Tab goes from "Clear All" straight to the first setting,
    // and the area scrolls to whichever setting takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *settings = new QWidget(scroll);
    auto *settings_layout = new QVBoxLayout(settings);

    format_combo = choice_list(QStringLiteral("format_combo"),
                               {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("flac"),
                                QStringLiteral("aiff"), QStringLiteral("aac"), QStringLiteral("m4a"),
                                QStringLiteral("ogg"), QStringLiteral("mp4"), QStringLiteral("mkv"),
                                QStringLiteral("avi"), QStringLiteral("mov"), QStringLiteral("webm"),
                                QStringLiteral("flv"), QStringLiteral("wmv"), QStringLiteral("mpeg"),
                                QStringLiteral("mpg"), QStringLiteral("m4v"), QStringLiteral("3gp")},
                               settings);
    settings_layout->addLayout(row({label_for(tr("Output &Format:"), format_combo), format_combo, nullptr}));

    audio_only_check = new QCheckBox(tr("Audio Only (Extract/Convert)"), settings);
    audio_only_check->setObjectName(QStringLiteral("audio_only_check"));
    audio_only_check->setChecked(true);
    settings_layout->addWidget(audio_only_check);

    auto *audio_group = new QGroupBox(tr("Audio Settings"), settings);
    auto *audio_layout = new QVBoxLayout(audio_group);
    audio_codec_combo = choice_list(QStringLiteral("audio_codec_combo"),
                                    {QStringLiteral("aac"), QStringLiteral("mp3"), QStringLiteral("mp2"),
                                     QStringLiteral("libvorbis"), QStringLiteral("libopus"),
                                     QStringLiteral("flac"), QStringLiteral("pcm_s16le"),
                                     QStringLiteral("pcm_s24le"), QStringLiteral("pcm_s32le"),
                                     QStringLiteral("pcm_f32le")},
                                    audio_group);
    bit_depth_combo = choice_list(QStringLiteral("bit_depth_combo"),
                                  {QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("24"),
                                   QStringLiteral("32"), QStringLiteral("32f")},
                                  audio_group);
    select_item(bit_depth_combo, QStringLiteral("16"));
    sample_rate_combo = choice_list(QStringLiteral("sample_rate_combo"),
                                    {QStringLiteral("22050"), QStringLiteral("44100"), QStringLiteral("48000"),
                                     QStringLiteral("96000"), QStringLiteral("192000")},
                                    audio_group);
    select_item(sample_rate_combo, QStringLiteral("44100"));
    audio_bitrate_spin = number_box(QStringLiteral("audio_bitrate_spin"), 64, 320, 192, audio_group);
    audio_bitrate_spin->setSuffix(tr(" kbps"));
    audio_layout->addLayout(row({label_for(tr("Audio &Codec:"), audio_codec_combo), audio_codec_combo, nullptr}));
    audio_layout->addLayout(row({label_for(tr("Bit &Depth:"), bit_depth_combo), bit_depth_combo,
                                 label_for(tr("&Sample Rate:"), sample_rate_combo), sample_rate_combo, nullptr}));
    audio_layout->addLayout(
        row({label_for(tr("Audio &Bitrate:"), audio_bitrate_spin), audio_bitrate_spin, nullptr}));
    settings_layout->addWidget(audio_group);

    video_group = new QGroupBox(tr("Video Settings"), settings);
    video_group->setObjectName(QStringLiteral("video_group"));
    auto *video_layout = new QVBoxLayout(video_group);
    video_codec_combo = choice_list(QStringLiteral("video_codec_combo"),
                                    {QStringLiteral("libx264"), QStringLiteral("libx265"),
                                     QStringLiteral("libvpx-vp9"), QStringLiteral("mpeg4"),
                                     QStringLiteral("mpeg2video"), QStringLiteral("libxvid"),
                                     QStringLiteral("libx264rgb"), QStringLiteral("copy")},
                                    video_group);
    video_bitrate_spin = number_box(QStringLiteral("video_bitrate_spin"), 500, 50000, 2000, video_group);
    video_bitrate_spin->setSuffix(tr(" kbps"));
    width_spin = number_box(QStringLiteral("width_spin"), 0, 7680, 0, video_group);
    width_spin->setSpecialValueText(tr("Original"));
    height_spin = number_box(QStringLiteral("height_spin"), 0, 4320, 0, video_group);
    height_spin->setSpecialValueText(tr("Original"));
    auto *preset_720 = new QPushButton(tr("720p"), video_group);
    auto *preset_1080 = new QPushButton(tr("1080p"), video_group);
    auto *preset_4k = new QPushButton(tr("4K"), video_group);
    connect(preset_720, &QPushButton::clicked, this, [this] { set_dimensions(1280, 720); });
    connect(preset_1080, &QPushButton::clicked, this, [this] { set_dimensions(1920, 1080); });
    connect(preset_4k, &QPushButton::clicked, this, [this] { set_dimensions(3840, 2160); });
    for (auto [button, width, height] : {std::tuple{preset_720, 1280, 720}, std::tuple{preset_1080, 1920, 1080},
                                         std::tuple{preset_4k, 3840, 2160}}) {
        const QString tip = tr("Set the width to %1 and the height to %2").arg(width).arg(height);
        button->setToolTip(tip);
        button->setAccessibleDescription(tip);
    }
    // The first entry keeps the source's frame rate; it never goes into a job as text.
    fps_combo = choice_list(QStringLiteral("fps_combo"),
                            {tr("Original"), QStringLiteral("23.976"), QStringLiteral("24"), QStringLiteral("25"),
                             QStringLiteral("29.97"), QStringLiteral("30"), QStringLiteral("50"),
                             QStringLiteral("60")},
                            video_group);
    video_layout->addLayout(row({label_for(tr("&Video Codec:"), video_codec_combo), video_codec_combo, nullptr}));
    video_layout->addLayout(
        row({label_for(tr("Video Bi&trate:"), video_bitrate_spin), video_bitrate_spin, nullptr}));
    video_layout->addLayout(row({label_for(tr("&Width:"), width_spin), width_spin,
                                 label_for(tr("&Height:"), height_spin), height_spin, preset_720, preset_1080,
                                 preset_4k, nullptr}));
    video_layout->addLayout(row({label_for(tr("Frame &Rate:"), fps_combo), fps_combo, nullptr}));
    settings_layout->addWidget(video_group);
    // The groups keep their own height; spare room stays below them.
    settings_layout->addStretch();

    scroll->setWidget(settings);
    main_layout->addWidget(scroll);

    // Output directory.
    output_dir_label = new QLabel(tr("(Same as input)"), central);
    output_dir_label->setObjectName(QStringLiteral("output_dir_label"));
    // Shows a path: never taken for markup, whatever its characters.
    output_dir_label->setTextFormat(Qt::PlainText);
    auto *browse_btn = new QPushButton(tr("Browse..."), central);
    connect(browse_btn, &QPushButton::clicked, this, &EncoderWindow::select_output_dir);
    browse_btn->setAccessibleDescription(tr("Choose the folder the output files are written to"));
    reset_output_dir_btn = new QPushButton(tr("Same as Input"), central);
    reset_output_dir_btn->setObjectName(QStringLiteral("reset_output_dir_btn"));
    reset_output_dir_btn->setToolTip(
        tr("Forget the chosen folder and write each output file beside its input file again."));
    connect(reset_output_dir_btn, &QPushButton::clicked, this, &EncoderWindow::reset_output_dir);
    auto *output_row = new QHBoxLayout;
    // The folder is chosen with "Browse...", which the label names.
    output_row->addWidget(label_for(tr("&Output Directory:"), browse_btn));
    output_row->addWidget(output_dir_label, 1);
    output_row->addWidget(browse_btn);
    output_row->addWidget(reset_output_dir_btn);
    // Continues an interrupted batch: an output is only ever there complete.
    skip_existing_check = new QCheckBox(tr("Skip files already converted"), central);
    skip_existing_check->setObjectName(QStringLiteral("skip_existing_check"));
    skip_existing_check->setToolTip(
        tr("Leave out every file whose output file is there already, for instance to go on with a batch "
           "that was interrupted. Tarnwhistle gives an output file its name only once it is complete."));
    output_row->addWidget(skip_existing_check);
    main_layout->addLayout(output_row);

    // Start, pause and cancel.
    encode_btn = new QPushButton(tr("Start Encoding"), central);
    encode_btn->setObjectName(QStringLiteral("encode_btn"));
    encode_btn->setMinimumHeight(40);
    pause_btn = new QPushButton(tr("Pause"), central);
    pause_btn->setObjectName(QStringLiteral("pause_btn"));
    pause_btn->setMinimumHeight(40);
    pause_btn->setEnabled(false);
    pause_btn->setToolTip(tr("Stop the conversion where it is, for instance to free the computer for a while. "
                             "Nothing is lost: \"Resume\" goes on from the same place. The computer may go to "
                             "sleep while the batch is paused."));
    cancel_btn = new QPushButton(tr("Cancel"), central);
    cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
    cancel_btn->setMinimumHeight(40);
    cancel_btn->setEnabled(false);
    connect(encode_btn, &QPushButton::clicked, this, &EncoderWindow::start_encoding);
    connect(pause_btn, &QPushButton::clicked, this, &EncoderWindow::pause_or_resume);
    connect(cancel_btn, &QPushButton::clicked, this, &EncoderWindow::cancel_encoding);
    main_layout->addLayout(row({encode_btn, pause_btn, cancel_btn}));

    // Progress.
    auto *progress_group = new QGroupBox(tr("Progress"), central);
    auto *progress_layout = new QVBoxLayout(progress_group);
    progress_bar = new PlainBar(progress_group);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    progress_bar->setAccessibleName(tr("Batch progress"));
    progress_bar->setAccessibleDescription(tr("How many files of the batch have been dealt with"));
    batch_time_label = new QLabel(progress_group);
    batch_time_label->setObjectName(QStringLiteral("batch_time_label"));
    batch_time_label->setTextFormat(Qt::PlainText);
    // Fixed in size, as the file's line is: a new text each second repaints the label
    // alone.
    fix_size_for(batch_time_label, {BatchEstimate::running_text(359999000), BatchEstimate::running_text(-1),
                                    BatchEstimate::finished_text(359999000)});
    batch_time_label->setToolTip(tr("About how long the whole batch still needs: each file weighed by its "
                                    "length (by its size until FFmpeg has read it), at the pace of the files "
                                    "converted so far. Paused time does not count."));
    batch_time_label->setAccessibleName(tr("Time of the batch"));
    batch_time_label->setAccessibleDescription(batch_time_label->toolTip());
    status_label = new QLabel(tr("Ready"), progress_group);
    status_label->setObjectName(QStringLiteral("status_label"));
    // Shows file names: never taken for markup, whatever their characters.
    status_label->setTextFormat(Qt::PlainText);
    // A large batch writes thousands of lines: a plain-text box keeps appending cheap.
    log_text = new QPlainTextEdit(progress_group);
    log_text->setObjectName(QStringLiteral("log_text"));
    log_text->setReadOnly(true);
    log_text->setMaximumHeight(100);
    log_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_text->setAccessibleName(tr("Log"));
    log_text->setAccessibleDescription(tr("What happened to each file of the batch"));
    // The running file's own bar, with its percentage and times in words beside it.
    file_progress_bar = new PlainBar(progress_group);
    file_progress_bar->setObjectName(QStringLiteral("file_progress_bar"));
    file_progress_bar->setRange(0, FileProgress::bar_steps);
    file_progress_bar->setValue(0);
    // The text beside the bar says the percentage; the bar's own would say "0%" also
    // while the file's length is unknown.
    file_progress_bar->setTextVisible(false);
    file_progress_label = new QLabel(progress_group);
    file_progress_label->setObjectName(QStringLiteral("file_progress_label"));
    file_progress_label->setTextFormat(Qt::PlainText);
    // Wide enough for its longest text and fixed in size: the bar beside it keeps its
    // width, and a new text repaints the label without laying out the window again.
    fix_size_for(file_progress_label, FileProgress::longest_texts() + QStringList{tr("Skipped")});
    const QString file_tip = tr("How far the file being converted has got, how long it has taken so far and "
                                "about how long it still needs, at the pace FFmpeg has kept up to now.");
    file_progress_bar->setToolTip(file_tip);
    file_progress_label->setToolTip(file_tip);
    file_progress_bar->setAccessibleName(tr("Progress of the current file"));
    file_progress_bar->setAccessibleDescription(file_tip);
    file_progress_label->setAccessibleName(tr("Time of the current file"));
    file_progress_label->setAccessibleDescription(file_tip);
    file_tick = new QTimer(this);
    file_tick->setSingleShot(true);
    connect(file_tick, &QTimer::timeout, this, [this] {
        show_file_progress();
        arm_file_tick();
    });
    auto *file_row = new QHBoxLayout;
    file_row->addWidget(file_progress_bar, 1);
    file_row->addWidget(file_progress_label);
    auto *batch_row = new QHBoxLayout;
    batch_row->addWidget(progress_bar, 1);
    batch_row->addWidget(batch_time_label);
    progress_layout->addLayout(batch_row);
    progress_layout->addLayout(file_row);
    progress_layout->addWidget(status_label);
    progress_layout->addWidget(log_text);
    main_layout->addWidget(progress_group);

    // What the settings that are not self-explanatory do to a job.
    audio_only_check->setToolTip(
        tr("Leave the video out and write the audio alone. MP3 output is always audio only. "
           "Switching this on or off puts the output format's default codecs back."));
    bit_depth_combo->setToolTip(
        tr("Sample format of the uncompressed audio in WAV and AIFF output: 8-bit unsigned, "
           "16-, 24- or 32-bit integer, or 32f (32-bit floating point). Other formats, FLAC "
           "included, ignore it."));
    video_codec_combo->setToolTip(
        tr("The video encoder. \"copy\" keeps the video stream exactly as it is, without "
           "re-encoding it (fast and lossless; the video bitrate is not used). A copy with a width, "
           "height or frame rate set is re-encoded with libx264 instead, because a copied stream "
           "cannot be resized or re-timed."));
    const QString size_tip = tr("\"Original\" keeps the source's size. Set both width and height to "
                                "resize; one of them alone does not resize.");
    width_spin->setToolTip(size_tip);
    height_spin->setToolTip(size_tip);
    fps_combo->setToolTip(tr("\"Original\" keeps the source's frame rate."));

    // Wired once the lists are filled, so filling them calls nothing.
    connect(format_combo, &QComboBox::currentTextChanged, this, &EncoderWindow::update_codec_options);
    // toggled, not stateChanged: a click emits stateChanged while the button holds back
    // its own refresh, so the rule's re-check during that click would never be announced
    // and its second pass would not run.
    connect(audio_only_check, &QCheckBox::toggled, this, &EncoderWindow::update_codec_options);
    connect(audio_codec_combo, &QComboBox::currentTextChanged, this, &EncoderWindow::update_bit_depth_options);

    set_output_dir(std::nullopt);
    update_codec_options();
    update_bit_depth_options();
}

void EncoderWindow::update_codec_options()
{
    video_group->setVisible(!audio_only_check->isChecked());

    const QString format = format_combo->currentText();
    auto is = [&format](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (format == QLatin1String(name))
                return true;
        }
        return false;
    };

    if (is({"wav", "aiff"})) {
        select_item(audio_codec_combo, QStringLiteral("pcm_s16le"));
    } else if (is({"flac"})) {
        select_item(audio_codec_combo, QStringLiteral("flac"));
    } else if (is({"mp3"})) {
        select_item(audio_codec_combo, QStringLiteral("mp3"));
        // A change of state runs this rule again from the top, which hides the video
        // settings; on that pass the box is already checked and nothing more happens.
        audio_only_check->setChecked(true);
    } else if (is({"aac", "m4a"})) {
        select_item(audio_codec_combo, QStringLiteral("aac"));
    } else if (is({"ogg"})) {
        select_item(audio_codec_combo, QStringLiteral("libvorbis"));
    } else if (is({"webm"})) {
        select_item(audio_codec_combo, QStringLiteral("libvorbis"));
        select_item(video_codec_combo, QStringLiteral("libvpx-vp9"));
    } else if (is({"mpeg", "mpg"})) {
        select_item(audio_codec_combo, QStringLiteral("mp2"));
        select_item(video_codec_combo, QStringLiteral("mpeg2video"));
    } else if (is({"mov", "mp4", "m4v"})) {
        select_item(audio_codec_combo, QStringLiteral("aac"));
        select_item(video_codec_combo, QStringLiteral("libx264"));
    }
    // "mkv", "avi", "flv", "wmv" and "3gp" keep the codecs as they are.
}

void EncoderWindow::update_bit_depth_options()
{
    const QString codec = audio_codec_combo->currentText();
    bit_depth_combo->setEnabled(codec.startsWith(QLatin1String("pcm_")) || codec == QLatin1String("flac"));
}

void EncoderWindow::set_dimensions(int width, int height)
{
    width_spin->setValue(width);
    height_spin->setValue(height);
}

void EncoderWindow::add_files()
{
    add_to_file_list(QFileDialog::getOpenFileNames(this, tr("Select Media Files"), QString(), media_filter()));
}

QString EncoderWindow::media_filter()
{
    // The patterns come from the same list that picks the media files of a dropped folder.
    return tr("Media Files (%1);;All Files (*.*)").arg(media_name_patterns());
}

// Paths are listed, and handed to FFmpeg, as the system writes them (backslashes on
// Windows), so the list, the log and FFmpeg's own messages show them alike.
void EncoderWindow::add_to_file_list(const QStringList &paths)
{
    for (const QString &path : paths)
        file_list->addItem(QDir::toNativeSeparators(path));
}

void EncoderWindow::remove_files()
{
    qDeleteAll(file_list->selectedItems());
}

void EncoderWindow::clear_files()
{
    file_list->clear();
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
    // Every job carries the same settings; only the two paths differ.
    EncodingJob settings;
    settings.format = format_combo->currentText();
    settings.audio_codec = audio_codec_combo->currentText();
    settings.sample_rate = sample_rate_combo->currentText();
    settings.bit_depth = bit_depth_combo->currentText();
    settings.audio_bitrate = QString::number(audio_bitrate_spin->value()) + QLatin1Char('k');
    settings.audio_only = audio_only_check->isChecked();
    if (!settings.audio_only) {
        settings.video_codec = video_codec_combo->currentText();
        settings.video_bitrate = QString::number(video_bitrate_spin->value()) + QLatin1Char('k');
    }
    if (width_spin->value() > 0)
        settings.video_width = width_spin->value();
    if (height_spin->value() > 0)
        settings.video_height = height_spin->value();
    if (fps_combo->currentIndex() > 0)
        settings.video_fps = fps_combo->currentText();

    QList<EncodingJob> list;
    list.reserve(file_list->count());
    for (int i = 0; i < file_list->count(); ++i) {
        EncodingJob job = settings;
        job.input_file = file_list->item(i)->text();
        job.output_file = output_path_for(job.input_file, output_dir, settings.format);
        list.append(job);
    }
    return list;
}

void EncoderWindow::append_log(const QString &text)
{
    log_text->appendPlainText(text);
}

void EncoderWindow::start_encoding()
{
    if (file_list->count() == 0) {
        QMessageBox::warning(this, tr("No Files"), tr("Please add files to encode."));
        return;
    }
    // The button stays disabled until the last batch has ended; a call made while a
    // batch runs must not replace (and so wait for) the running worker.
    if (running)
        return;

    jobs = jobs_from_settings();
    const int total = int(jobs.size());
    outcome = BatchOutcome(total);
    skipped_job = 0;

    progress_bar->setMaximum(total);
    progress_bar->setValue(0);
    file_state = FileState::none;
    file_position_ms = 0;
    file_duration_ms = -1;
    show_file_progress();
    QList<qint64> sizes;
    sizes.reserve(total);
    for (const EncodingJob &job : std::as_const(jobs)) {
        const QFileInfo input(job.input_file);
        sizes.append(input.isFile() ? input.size() : -1);
    }
    batch_estimate = BatchEstimate(sizes);
    batch_clock.start();
    progress_bar->set_held(false);
    batch_time_label->setText(BatchEstimate::running_text(-1));
    log_text->clear();
    encode_btn->setEnabled(false);
    cancel_btn->setEnabled(true);
    paused = false;
    pause_btn->setText(tr("Pause"));
    pause_btn->setEnabled(EncodingThread::can_pause());
    status_job = 0;
    running_status = status_label->text();
    append_log(tr("Starting batch encode of %n file(s)...", nullptr, total));
    append_log(tr("Note: VP9/WebM encoding can be slow. Please be patient."));

    encoding_thread = std::make_unique<EncodingThread>(jobs);
    EncodingThread *worker = encoding_thread.get();
    worker->set_skip_existing(skip_existing_check->isChecked());
    connect(worker, &EncodingThread::output_folder_failed, this, &EncoderWindow::on_output_folder_failed,
            Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_started, this, &EncoderWindow::on_job_started, Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_skipped, this, &EncoderWindow::on_job_skipped, Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_progress, this, &EncoderWindow::on_job_progress, Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_finished, this, &EncoderWindow::on_job_finished, Qt::QueuedConnection);
    connect(worker, &EncodingThread::job_complete, this, &EncoderWindow::on_job_complete, Qt::QueuedConnection);
    connect(worker, &EncodingThread::all_complete, this, &EncoderWindow::on_all_complete, Qt::QueuedConnection);
    connect(worker, &QThread::finished, this, &EncoderWindow::on_encoding_finished, Qt::QueuedConnection);
    running = true;
    // Desktop: keep the computer awake and show the batch in the dock.
    desktop->batch_started(total);
    worker->start();
}

void EncoderWindow::cancel_encoding()
{
    if (!encoding_thread || !encoding_thread->isRunning())
        return;
    append_log(tr("Cancelling encoding..."));
    encoding_thread->cancel();
    cancel_btn->setEnabled(false);
    pause_btn->setEnabled(false);
}

void EncoderWindow::pause_or_resume()
{
    if (paused)
        resume_encoding();
    else
        pause_encoding();
}

void EncoderWindow::pause_encoding()
{
    if (!running || paused || !pause_btn->isEnabled())
        return;
    paused = true;
    encoding_thread->pause();
    pause_btn->setText(tr("Resume"));
    status_label->setText(paused_status());
    append_log(tr("Paused."));
    // Paused time counts neither as time spent on the file nor toward its time left.
    batch_clock.pause();
    progress_bar->set_held(true);
    if (file_state == FileState::running) {
        file_clock.pause();
        file_tick->stop();
        show_file_progress();
    }
    desktop->batch_paused();
}

void EncoderWindow::resume_encoding()
{
    if (!running || !paused || !pause_btn->isEnabled())
        return;
    paused = false;
    encoding_thread->resume();
    pause_btn->setText(tr("Pause"));
    status_label->setText(running_status);
    append_log(tr("Resumed."));
    batch_clock.resume();
    progress_bar->set_held(false);
    if (file_state == FileState::running) {
        file_clock.resume();
        arm_file_tick();
    }
    desktop->batch_resumed();
}

QString EncoderWindow::paused_status() const
{
    if (status_job <= 0)
        return tr("Paused");
    return tr("Paused: file %1/%2: %3").arg(status_job).arg(status_total).arg(status_file);
}

// The handlers process pending events so that the window repaints and "Cancel" is
// served while notifications queue up. Queued notifications are delivered from inside
// that call, so a nested handler leaves the work to the call already running: without
// this the nesting grew with every queued notification until the stack overflowed
// (thousands of jobs that end at once, as when FFmpeg is missing).
void EncoderWindow::process_pending_events()
{
    if (processing_events)
        return;
    processing_events = true;
    QCoreApplication::processEvents();
    processing_events = false;
}

void EncoderWindow::on_job_started(int current, int total, const QString &filename)
{
    // Maximum and minimum both 0: the bar shows the busy indicator.
    progress_bar->setMaximum(0);
    progress_bar->setMinimum(0);
    status_job = current;
    status_total = total;
    status_file = filename;
    running_status = tr("Encoding file %1/%2: %3").arg(current).arg(total).arg(filename);
    // Announced before the worker took the pause in: it waits for "Resume".
    status_label->setText(paused ? paused_status() : running_status);
    append_log(tr("--- Starting file %1/%2: %3 ---").arg(current).arg(total).arg(filename));
    desktop->job_started(current);
    // The file bar starts empty, its time from zero.
    file_job = current;
    file_state = FileState::running;
    file_position_ms = 0;
    file_duration_ms = -1;
    file_clock.start();
    if (paused)
        file_clock.pause();
    file_estimate.reset();
    batch_estimate.file_started(current - 1);
    show_file_progress_soon();
    process_pending_events();
}

void EncoderWindow::on_job_progress(int current, qint64 position_ms, qint64 duration_ms)
{
    if (file_state != FileState::running || current != file_job)
        return;
    const int shown_bar = FileProgress::bar_value(file_position_ms, file_duration_ms);
    const int shown_percent = FileProgress::percent(file_position_ms, file_duration_ms);
    file_position_ms = position_ms;
    file_duration_ms = duration_ms;
    file_estimate.add(file_clock.elapsed_ms(), position_ms, duration_ms);
    batch_estimate.file_progress(current - 1, position_ms, duration_ms);
    show_batch_fraction();
    // A change of the bar or the percentage is shown soon; anything else (the time
    // left) waits for the next whole second, so that it does not flicker.
    if (FileProgress::bar_value(position_ms, duration_ms) != shown_bar
        || FileProgress::percent(position_ms, duration_ms) != shown_percent)
        show_file_progress_soon();
}

void EncoderWindow::show_file_progress()
{
    int value = FileProgress::bar_value(file_position_ms, file_duration_ms);
    QString text;
    switch (file_state) {
    case FileState::none:
        break;
    case FileState::running:
        text = FileProgress::running_text(file_clock.elapsed_ms(), file_position_ms, file_duration_ms,
                                          file_estimate.time_left_ms(file_clock.elapsed_ms()));
        break;
    case FileState::succeeded:
        value = FileProgress::bar_steps;
        text = FileProgress::finished_text(true, file_clock.elapsed_ms(), file_position_ms, file_duration_ms);
        break;
    case FileState::stopped:
        text = FileProgress::finished_text(false, file_clock.elapsed_ms(), file_position_ms, file_duration_ms);
        break;
    case FileState::skipped:
        // The worker did not run this file at all.
        value = 0;
        text = tr("Skipped");
        break;
    }
    // Neither repaints anything when what it shows has not changed.
    set_value_for_next_paint(file_progress_bar, value);
    file_progress_label->setText(text);
    show_batch_time();
}

void EncoderWindow::show_batch_time()
{
    if (!running) {
        // Before the first batch, nothing; after one, how long it took.
        if (batch_estimate.file_count() > 0)
            batch_time_label->setText(BatchEstimate::finished_text(batch_clock.elapsed_ms()));
        return;
    }
    const bool file_runs = file_state == FileState::running;
    const qint64 file_elapsed = file_runs ? file_clock.elapsed_ms() : 0;
    const qint64 file_left = file_runs ? file_estimate.time_left_ms(file_elapsed) : -1;
    batch_time_label->setText(BatchEstimate::running_text(batch_estimate.time_left_ms(file_elapsed, file_left)));
}

void EncoderWindow::show_batch_fraction()
{
    desktop->batch_progress(batch_estimate.fraction());
}

void EncoderWindow::show_file_progress_soon()
{
    const int due = file_tick->remainingTime();
    if (due < 0 || due > file_refresh_ms)
        file_tick->start(file_refresh_ms);
}

void EncoderWindow::arm_file_tick()
{
    if (file_state != FileState::running || !file_clock.is_running())
        return;
    // A few milliseconds past the second, so that a timer that fires a little early
    // or late still finds the new second there.
    file_tick->start(int(1000 - file_clock.elapsed_ms() % 1000) + 5);
}

// Arrives just before the job's job_complete, in the order the worker emitted them.
void EncoderWindow::on_job_skipped(int current)
{
    skipped_job = current;
}

void EncoderWindow::on_job_finished(int completed, const JobResult &result)
{
    // Every job is counted, so `completed` is the job's position in the batch.
    if (completed >= 1 && completed <= jobs.size())
        outcome.record(jobs.at(completed - 1), result);
}

void EncoderWindow::on_job_complete(const QString &output_file, bool success, const QString &message,
                                    int completed)
{
    const QString mark = success ? QStringLiteral("\u2713") : QStringLiteral("\u2717");
    append_log(mark + QLatin1Char(' ') + QFileInfo(output_file).fileName() + QStringLiteral(": ") + message);
    append_log(tr("Completed %1/%n files", nullptr, int(jobs.size())).arg(completed));
    progress_bar->setMaximum(int(jobs.size()));
    progress_bar->setValue(completed);
    desktop->job_complete(completed);
    // The file bar is full after a success and shows where the file got to otherwise.
    file_clock.pause();
    batch_estimate.file_ended(completed - 1, success, skipped_job == completed ? 0 : file_clock.elapsed_ms());
    show_batch_fraction();
    file_job = 0;
    if (skipped_job == completed)
        file_state = FileState::skipped;
    else
        file_state = success ? FileState::succeeded : FileState::stopped;
    show_file_progress_soon();
    process_pending_events();
}

void EncoderWindow::on_all_complete()
{
    progress_bar->setMaximum(int(jobs.size()));
    progress_bar->setValue(int(jobs.size()));
    // Nothing is left to hold.
    pause_btn->setEnabled(false);
    append_log(outcome.summary_line());
}

void EncoderWindow::on_encoding_finished()
{
    running = false;
    paused = false;
    batch_clock.pause();
    progress_bar->set_held(false);
    show_batch_time();
    encode_btn->setEnabled(true);
    pause_btn->setText(tr("Pause"));
    pause_btn->setEnabled(false);
    cancel_btn->setEnabled(false);
    status_label->setText(tr("Encoding complete!"));
    // Desktop: before the box, which may stay up for hours; a notice if nobody watched,
    // with the counts the window keeps.
    desktop->batch_ended(isActiveWindow(), {outcome.converted, outcome.failed, outcome.skipped,
                                            outcome.not_started(), outcome.cancelled});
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
    const QString details = outcome.details();
    box.setInformativeText(details);
    widen_for(box, details);
    box.exec();
    desktop->outcome_seen();
}

void EncoderWindow::on_output_folder_failed(const QString &folder, const QString &reason)
{
    append_log(tr("Could not create the output folder %1: %2").arg(folder, reason));
}

void EncoderWindow::closeEvent(QCloseEvent *event)
{
    if (!running) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    // A session that ends asks nobody; a user is asked first, since one stray click
    // would end a night's batch.
    if (close_when_finished || (qGuiApp && qGuiApp->isSavingSession())) {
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
    if (!running) {
        close();
        return;
    }
    // Never wait for the worker here: cancel it and close once its end arrives.
    close_when_finished = true;
    desktop->window_closing();
    if (!encoding_thread->cancelled())
        cancel_encoding();
}

bool EncoderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!file_list || watched != file_list->viewport())
        return QMainWindow::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // QDragEnterEvent derives from QDragMoveEvent, which derives from QDropEvent.
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
        const Qt::DropAction action = drop_action_for(drop->possibleActions());
        if (action == Qt::IgnoreAction || !has_local_files(urls)) {
            drop->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop)
            add_to_file_list(paths_from_drop(urls));
        drop->setDropAction(action);
        drop->accept();
        return true;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

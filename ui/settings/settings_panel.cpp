// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settings_panel.h"

#include "engine/job/format_rules.h"
#include "engine/ffmpeg/program_lookup.h"
#include "ui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <tuple>

// Builds the form for a batch's format, audio and video settings, keeps the controls that depend
// on each other in step, and turns their present state into an EncodingJob. The constructor
// creates and fills the controls first, then connects the signals, then runs both rules once by
// hand. From then on a new format or a switch of the audio-only box selects default codecs, and a
// changed audio codec in turn decides whether the bit depth is enabled. The widgets are the only
// store of these values: settings() reads them afresh at each call.
SettingsPanel::SettingsPanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);

    format_combo = choice_list(QStringLiteral("format_combo"), format_rules::output_formats(), this);
    layout->addLayout(row({label_for(tr("Output &Format:"), format_combo), format_combo, nullptr}));

    audio_only_check = new QCheckBox(tr("Audio Only (Extract/Convert)"), this);
    audio_only_check->setObjectName(QStringLiteral("audio_only_check"));
    audio_only_check->setChecked(true);
    // Needs audio_only_check to exist already, since that box goes into the row added here; the
    // place of this call also puts the row between the format and the audio group.
    add_keep_choices(layout);

    auto *audio_group = new QGroupBox(tr("Audio Settings"), this);
    auto *audio_layout = new QVBoxLayout(audio_group);
    audio_codec_combo = choice_list(QStringLiteral("audio_codec_combo"), format_rules::audio_codecs(), audio_group);
    bit_depth_combo = choice_list(QStringLiteral("bit_depth_combo"), format_rules::bit_depths(), audio_group);
    select_item(bit_depth_combo, QStringLiteral("16"));
    sample_rate_combo = choice_list(QStringLiteral("sample_rate_combo"), format_rules::sample_rates(), audio_group);
    select_item(sample_rate_combo, QStringLiteral("44100"));
    // The numbers are minimum, maximum and start: 64 to 320, starting at 192. The suffix set below
    // is display only; value() stays a bare number.
    audio_bitrate_spin = number_box(QStringLiteral("audio_bitrate_spin"), 64, 320, 192, audio_group);
    audio_bitrate_spin->setSuffix(tr(" kbps"));
    audio_layout->addLayout(row({label_for(tr("Audio &Codec:"), audio_codec_combo), audio_codec_combo, nullptr}));
    audio_layout->addLayout(row({label_for(tr("Bit &Depth:"), bit_depth_combo), bit_depth_combo,
                                 label_for(tr("&Sample Rate:"), sample_rate_combo), sample_rate_combo, nullptr}));
    audio_layout->addLayout(
        row({label_for(tr("Audio &Bitrate:"), audio_bitrate_spin), audio_bitrate_spin, nullptr}));
    layout->addWidget(audio_group);

    // A member, unlike the audio group, because update_codec_options() shows and hides it as a
    // whole.
    video_group = new QGroupBox(tr("Video Settings"), this);
    video_group->setObjectName(QStringLiteral("video_group"));
    auto *video_layout = new QVBoxLayout(video_group);
    video_codec_combo = choice_list(QStringLiteral("video_codec_combo"), format_rules::video_codecs(), video_group);
    video_bitrate_spin = number_box(QStringLiteral("video_bitrate_spin"), 500, 50000, 2000, video_group);
    video_bitrate_spin->setSuffix(tr(" kbps"));
    // The minimum 0 doubles as "no size": a spin box shows its special text at its minimum, and
    // settings() passes on only values above 0. Raising the minimum would break both.
    width_spin = number_box(QStringLiteral("width_spin"), 0, 7680, 0, video_group);
    width_spin->setSpecialValueText(tr("Original"));
    height_spin = number_box(QStringLiteral("height_spin"), 0, 4320, 0, video_group);
    height_spin->setSpecialValueText(tr("Original"));
    auto *preset_720 = new QPushButton(tr("720p"), video_group);
    auto *preset_1080 = new QPushButton(tr("1080p"), video_group);
    auto *preset_4k = new QPushButton(tr("4K"), video_group);
    for (auto [button, width, height] : {std::tuple{preset_720, 1280, 720}, std::tuple{preset_1080, 1920, 1080},
                                         std::tuple{preset_4k, 3840, 2160}}) {
        // The init captures give each handler its own copy of the numbers, since the handler runs
        // long after the loop; C++17 does not let a lambda capture structured bindings by plain
        // name. The 1080p button thus calls set_dimensions(1920, 1080).
        connect(button, &QPushButton::clicked, this, [this, width = width, height = height] {
            set_dimensions(width, height);
        });
        const QString tip = tr("Set the width to %1 and the height to %2").arg(width).arg(height);
        button->setToolTip(tip);
        button->setAccessibleDescription(tip);
    }
    // The first entry keeps the source's frame rate; it never goes into a job as text.
    fps_combo = choice_list(QStringLiteral("fps_combo"), QStringList{tr("Original")} + format_rules::frame_rates(),
                            video_group);
    video_layout->addLayout(row({label_for(tr("&Video Codec:"), video_codec_combo), video_codec_combo, nullptr}));
    // The letter after & is the Alt shortcut. T serves here because B belongs to the audio
    // bitrate; two labels with one letter would make the shortcut ambiguous.
    video_layout->addLayout(
        row({label_for(tr("Video Bi&trate:"), video_bitrate_spin), video_bitrate_spin, nullptr}));
    video_layout->addLayout(row({label_for(tr("&Width:"), width_spin), width_spin,
                                 label_for(tr("&Height:"), height_spin), height_spin, preset_720, preset_1080,
                                 preset_4k, nullptr}));
    video_layout->addLayout(row({label_for(tr("Frame &Rate:"), fps_combo), fps_combo, nullptr}));
    layout->addWidget(video_group);
    // The groups keep their own height; spare room stays below them.
    layout->addStretch();

    add_tooltips();
    connect_rules();
    // The connections react only to changes, so the starting state has to be applied here: the
    // audio-only box is already ticked, which hides the video group.
    update_codec_options();
    // Not left to the call above: if the default audio codec is the one already selected, no
    // change is signalled and the bit-depth rule would not run.
    update_bit_depth_options();
}

// What else of the originals the outputs keep, in the row of "Audio Only". Off at every
// start, so that a job is the plain conversion unless asked.
void SettingsPanel::add_keep_choices(QVBoxLayout *layout)
{
    keep_all_check = new QCheckBox(tr("Keep all tracks, subtitles and tags"), this);
    keep_all_check->setObjectName(QStringLiteral("keep_all_check"));
    // What a file holds is told by ffprobe, found as the batch will look for it.
    const bool can_probe = !find_program(QStringLiteral("ffprobe")).isEmpty();
    // Looked up once, while the panel is built, so an ffprobe installed later is not noticed by
    // this panel. The box starts unticked and a user cannot tick it while disabled.
    keep_all_check->setEnabled(can_probe);
    keep_all_check->setToolTip(
        can_probe ? tr("Convert every video and audio track of each file, its subtitles, chapters, tags and cover, "
                       "as far as the output format can hold them. What it cannot hold is said for each file in the "
                       "log and in the file's tooltip.")
                  : tr("Not available: ffprobe, which comes with FFmpeg, was not found, and without it Tarnwhistle "
                       "cannot tell which tracks a file holds."));
    // Copies the tooltip just set, so it has to come after it.
    keep_all_check->setAccessibleDescription(keep_all_check->toolTip());
    keep_dates_check = new QCheckBox(tr("Keep the originals' dates"), this);
    keep_dates_check->setObjectName(QStringLiteral("keep_dates_check"));
    keep_dates_check->setToolTip(tr("Give each converted file the modification time of its original, so that a "
                                    "library sorted by date keeps its order."));
    keep_dates_check->setAccessibleDescription(keep_dates_check->toolTip());
    // Beside "Audio Only": a row of their own would push the video settings out of the
    // settings' view at the window's first size.
    layout->addLayout(row({audio_only_check, keep_all_check, keep_dates_check, nullptr}));
}

// What the settings that are not self-explanatory do to a job.
void SettingsPanel::add_tooltips()
{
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
    // The job still receives each value on its own: 1280 beside "Original" sets video_width and
    // leaves video_height untouched.
    width_spin->setToolTip(size_tip);
    height_spin->setToolTip(size_tip);
    fps_combo->setToolTip(tr("\"Original\" keeps the source's frame rate."));
}

// Wired once the lists are filled, so filling them calls nothing.
void SettingsPanel::connect_rules()
{
    // Choosing the format that is already selected signals nothing, so codecs picked by hand
    // survive it.
    connect(format_combo, &QComboBox::currentTextChanged, this, &SettingsPanel::update_codec_options);
    // toggled, not stateChanged: a click emits stateChanged while the button holds back
    // its own refresh, so the rule's re-check during that click would never be announced
    // and its second pass would not run.
    connect(audio_only_check, &QCheckBox::toggled, this, &SettingsPanel::update_codec_options);
    connect(audio_codec_combo, &QComboBox::currentTextChanged, this, &SettingsPanel::update_bit_depth_options);

    // One action can send settings_changed several times: a new format that also moves both codecs
    // sends it three times, once for each combo. Listeners must bear repeats.
    for (QComboBox *combo : {format_combo, audio_codec_combo, bit_depth_combo, sample_rate_combo,
                             video_codec_combo, fps_combo})
        connect(combo, &QComboBox::currentIndexChanged, this, &SettingsPanel::settings_changed);
    for (QSpinBox *spin : {audio_bitrate_spin, video_bitrate_spin, width_spin, height_spin})
        connect(spin, &QSpinBox::valueChanged, this, &SettingsPanel::settings_changed);
    // Slots run in the order they were connected, so when the audio-only box sends
    // settings_changed, the codec rule has already finished.
    for (QCheckBox *check : {audio_only_check, keep_all_check, keep_dates_check})
        connect(check, &QCheckBox::toggled, this, &SettingsPanel::settings_changed);
}

// Under a format that forces audio only, unticking the box runs this rule, which ticks it again at
// once.
void SettingsPanel::update_codec_options()
{
    // Hidden controls keep their values, so bitrate, size and frame rate are as they were when the
    // group comes back.
    video_group->setVisible(!audio_only_check->isChecked());

    const format_rules::FormatDefaults defaults = format_rules::defaults_for(format_combo->currentText());
    // A format without a default for a codec leaves the present choice alone.
    if (defaults.audio_codec)
        select_item(audio_codec_combo, *defaults.audio_codec);
    if (defaults.video_codec)
        select_item(video_codec_combo, *defaults.video_codec);
    // A change of state runs this rule again from the top, which hides the video
    // settings; on that pass the box is already checked and nothing more happens.
    if (defaults.forces_audio_only)
        audio_only_check->setChecked(true);
}

void SettingsPanel::update_bit_depth_options()
{
    // Disabling keeps the selection, so going to another codec and back finds the same depth.
    bit_depth_combo->setEnabled(format_rules::takes_bit_depth(audio_codec_combo->currentText()));
}

void SettingsPanel::set_dimensions(int width, int height)
{
    // Each box that changes signals by itself. Going from 1920x1080 to 720p, a listener that reads
    // settings() at the first signal sees 1280x1080.
    width_spin->setValue(width);
    height_spin->setValue(height);
}

EncodingJob SettingsPanel::settings() const
{
    EncodingJob settings;
    settings.format = format_combo->currentText();
    settings.audio_codec = audio_codec_combo->currentText();
    settings.sample_rate = sample_rate_combo->currentText();
    settings.bit_depth = bit_depth_combo->currentText();
    // FFmpeg's notation for kilobits: 192 becomes "192k".
    settings.audio_bitrate = QString::number(audio_bitrate_spin->value()) + QLatin1Char('k');
    settings.audio_only = audio_only_check->isChecked();
    settings.keep_streams = keep_all_check->isChecked();
    settings.keep_dates = keep_dates_check->isChecked();
    // For audio-only output the codec and bitrate keep what a new EncodingJob holds, whatever the
    // hidden controls say.
    if (!settings.audio_only) {
        settings.video_codec = video_codec_combo->currentText();
        settings.video_bitrate = QString::number(video_bitrate_spin->value()) + QLatin1Char('k');
    }
    if (width_spin->value() > 0)
        settings.video_width = width_spin->value();
    if (height_spin->value() > 0)
        settings.video_height = height_spin->value();
    // Tested by position, because the text of entry 0 is translated and differs between languages.
    if (fps_combo->currentIndex() > 0)
        settings.video_fps = fps_combo->currentText();
    return settings;
}

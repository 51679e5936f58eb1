// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/job/encoding_job.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;
class QVBoxLayout;

// The output format with the audio and video settings, and the rules that tie them
// together (format_rules): choosing a format, or switching "Audio Only", selects the
// format's encoders; the bit depth is enabled for the encoders that use it. The
// settings come back as one value.
class SettingsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPanel(QWidget *parent = nullptr);

    // The settings as a job without paths: every setting as the text FFmpeg takes, the
    // two keep choices,
    // the bit depth also while it is disabled, no video for audio-only output, and no
    // size or frame rate where "Original" is chosen (width and height each on its own).
    EncodingJob settings() const;

    QComboBox *format_combo = nullptr;
    QCheckBox *audio_only_check = nullptr;
    // Off at every start; keep_all_check is disabled without ffprobe.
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

public slots:
    // The format rule: the video settings shown unless audio only, and the format's
    // default encoders selected.
    void update_codec_options();
    // The bit-depth rule.
    void update_bit_depth_options();
    void set_dimensions(int width, int height);

signals:
    // Any setting changed, by the user or by a rule.
    void settings_changed();

private:
    void add_tooltips();
    void add_keep_choices(QVBoxLayout *layout);
    void connect_rules();
};

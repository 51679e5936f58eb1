// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a batch: its controls at start-up, its layout, the format and
// bit-depth rules, the size presets, the file and directory dialogs and the jobs it
// builds from its settings.

#include "window_test_support.h"

#include "engine/common/app_identity.h"
#include "engine/files/media_files.h"
#include "ui/batch/file_progress.h"
#include "ui/window/encoder_window.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A widget as a layout row names it: its objectName, else its visible text.
QString describe(const QWidget *widget)
{
    // The objectName wins over any caption, so video_group is listed under that name although its
    // title is "Video Settings". layout_rows() therefore checks that title by itself.
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    // The text is returned raw, with its ampersand, so "Output &Format:" in an expected row fixes
    // the shortcut letter as well as the wording.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    // Last resort for a widget with neither name nor caption: the settings scroll area comes out
    // as "QScrollArea".
    return QString::fromLatin1(widget->metaObject()->className());
}

// A layout's items in order: widgets by describe(), a stretch as "~", a nested
// layout as "[...]".
QString describe(QLayout *layout)
{
    // Nested layouts go back through this overload and widgets through the other, so one string
    // shows the whole tree of rows. It stops at widgets: a group box is one entry, and its own
    // layout needs a row of its own in layout_rows_data().
    QStringList items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            items << describe(item->widget());
        else if (item->layout())
            items << describe(item->layout());
        else if (item->spacerItem())
            items << QStringLiteral("~");
    }
    // The brackets keep the nesting visible: a header row with a stretch inside the window's
    // column reads "[[title, ~], ...]", and a layout without items reads "[]".
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Gives the texts in list order, so comparing the result checks the order of the choices as well
// as their presence.
QStringList items_of(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Order counts here, since choice_lists() compares it with the combo item by item.
const QStringList all_formats = {"mp3", "wav", "flac", "aiff", "aac", "m4a", "ogg", "mp4", "mkv",
                                 "avi", "mov", "webm", "flv", "wmv", "mpeg", "mpg", "m4v", "3gp"};

} // namespace

// Qt Test runs the private slots as tests. A slot X with a partner X_data() runs once for each row
// that partner adds, and init() and cleanup() surround each of those runs. Every row thus begins
// with a new window in its start-up state (mp3, audio-only) and can't lean on what an earlier row
// did. Most tests change controls through apply_settings() and then read the controls or the jobs
// from jobs_from_settings().
class TestWindowSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void start_up_state_data();
    void start_up_state();
    void window_frame();
    void layout_rows_data();
    void layout_rows();
    void choice_lists_data();
    void choice_lists();
    void number_boxes_data();
    void number_boxes();

    void format_rule_data();
    void format_rule();
    void mp3_undoes_clearing_audio_only();
    void bit_depth_rule_data();
    void bit_depth_rule();
    void disabled_bit_depth_still_reaches_jobs();

    void size_presets_data();
    void size_presets();
    void job_fields_data();
    void job_fields();
    void output_names_data();
    void output_names();

    void add_files_dialog();
    void remove_and_clear();
    void output_dir_dialog();

private:
    // Searches the whole widget tree by objectName and gives null when there is no match, so
    // callers check the result before use. That a name belongs to one widget alone is checked in
    // window_frame().
    QWidget *child(const QString &name) const { return window->findChild<QWidget *>(name); }

    // Both are empty between tests: init() fills them and cleanup() empties them. Code that runs
    // outside a test function must not use them.
    std::unique_ptr<EncoderWindow> window;
    std::unique_ptr<ModalWatcher> watcher;
};

// Runs before each test function and each data row. If the check here fails, Qt Test doesn't run
// the test function, so the tests can use window without checking it for null.
void TestWindowSettings::init()
{
    // The watcher comes first so that it is already there while the window is built and shown.
    watcher = std::make_unique<ModalWatcher>();
    QVERIFY(show_new_window(window));
}

void TestWindowSettings::cleanup()
{
    // Reverse of init(): the window goes while the watcher still exists. Left to the destructors,
    // the order would be the opposite, since members are destroyed last declared first.
    window.reset();
    watcher.reset();
}

void TestWindowSettings::start_up_state_data()
{
    // The property travels as a name and its value as a QVariant, so one test body can read text,
    // numbers and flags from any kind of control.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    // Names the row "control.property", for instance "width_spin.text", so a failure tells which
    // value was wrong. The QVariant parameter turns a literal into a string, an int or a bool, to
    // match what the property holds.
    auto row = [](const char *name, const char *property, const QVariant &expected) {
        QTest::addRow("%s.%s", name, property) << QString::fromLatin1(name) << QByteArray(property) << expected;
    };
    row("format_combo", "currentText", "mp3");
    row("audio_only_check", "checked", true);
    row("audio_only_check", "text", "Audio Only (Extract/Convert)");
    row("keep_all_check", "checked", false);
    row("keep_all_check", "text", "Keep all tracks, subtitles and tags");
    row("keep_dates_check", "checked", false);
    row("keep_dates_check", "text", "Keep the originals' dates");
    // A child of a window that isn't on screen is never "visible", so this row means something
    // only because the window is shown in init().
    row("video_group", "visible", false);
    row("audio_codec_combo", "currentText", "mp3");
    row("bit_depth_combo", "currentText", "16");
    // Follows from the codec two rows up: mp3 has no use for a bit depth, so the box is disabled
    // while still showing 16.
    row("bit_depth_combo", "enabled", false);
    row("sample_rate_combo", "currentText", "44100");
    row("audio_bitrate_spin", "value", 192);
    // value is the bare number and text is what the user sees, suffix included, so both are
    // checked.
    row("audio_bitrate_spin", "text", "192 kbps");
    row("video_codec_combo", "currentText", "libx264");
    row("video_bitrate_spin", "value", 2000);
    row("video_bitrate_spin", "text", "2000 kbps");
    row("width_spin", "value", 0);
    // A spin box can show a special text in place of its minimum. Here 0 is the minimum and reads
    // "Original", which the jobs carry as no width at all.
    row("width_spin", "text", "Original");
    row("height_spin", "value", 0);
    row("height_spin", "text", "Original");
    row("fps_combo", "currentText", "Original");
    row("output_dir_label", "text", "(Same as input)");
    row("reset_output_dir_btn", "enabled", false);
    row("reset_output_dir_btn", "text", "Same as Input");
    row("status_label", "text", "Ready");
    row("encode_btn", "enabled", true);
    row("encode_btn", "text", "Start Encoding");
    row("pause_btn", "enabled", false);
    row("pause_btn", "text", "Pause");
    row("cancel_btn", "enabled", false);
    row("cancel_btn", "text", "Cancel");
    row("files_at_once_spin", "value", 1);
    row("files_at_once_spin", "enabled", true);
    row("progress_bar", "text", "");
    row("file_progress_bar", "value", 0);
    // The range comes from the constant in FileProgress, not from a number written here, so the
    // two can't drift apart.
    row("file_progress_bar", "maximum", FileProgress::bar_steps);
    row("file_progress_label", "text", "");
    row("file_list", "count", 0);
    row("log_text", "plainText", "");
    row("log_text", "readOnly", true);
}

void TestWindowSettings::start_up_state()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);

    // A missing or renamed control ends the row here with a message, before the pointer is used.
    QWidget *widget = child(name);
    QVERIFY2(widget, "no control with that objectName");
    QCOMPARE(widget->property(property.constData()), expected);
}

void TestWindowSettings::window_frame()
{
    // Every named control is the member of that name.
    const QList<QPair<QString, QWidget *>> members = {
        {"file_list", window->file_list},
        {"format_combo", window->format_combo},
        {"audio_only_check", window->audio_only_check},
        {"audio_codec_combo", window->audio_codec_combo},
        {"bit_depth_combo", window->bit_depth_combo},
        {"sample_rate_combo", window->sample_rate_combo},
        {"audio_bitrate_spin", window->audio_bitrate_spin},
        {"video_group", window->video_group},
        {"video_codec_combo", window->video_codec_combo},
        {"video_bitrate_spin", window->video_bitrate_spin},
        {"width_spin", window->width_spin},
        {"height_spin", window->height_spin},
        {"fps_combo", window->fps_combo},
        {"output_dir_label", window->output_dir_label},
        {"reset_output_dir_btn", window->reset_output_dir_btn},
        {"encode_btn", window->encode_btn},
        {"pause_btn", window->pause_btn},
        {"cancel_btn", window->cancel_btn},
        {"files_at_once_spin", window->files_at_once_spin},
        {"battery_pause_check", window->battery_pause_check},
        {"when_done_combo", window->when_done_combo},
        {"progress_bar", window->progress_bar},
        {"file_progress_bar", window->file_progress_bar},
        {"file_progress_label", window->file_progress_label},
        {"status_label", window->status_label},
        {"log_text", window->log_text},
    };
    // Comparing the full list of matches with a list of one catches three faults at once: a
    // control without its name, a name given to two widgets, and a name put on a widget other than
    // the member. The null check comes first and reports which member it was.
    for (const auto &member : members) {
        QVERIFY2(member.second, qPrintable(member.first));
        QCOMPARE(window->findChildren<QWidget *>(member.first), QList<QWidget *>{member.second});
    }

    QCOMPARE(window->windowTitle(), APP_NAME);
    QCOMPARE(window->minimumSize(), QSize(950, 750));
    QCOMPARE(window->size(), QSize(1100, 850));
    // The idle state: no thread, no jobs and no chosen directory. An empty output_dir is what
    // makes each output go beside its input.
    QVERIFY(window->encoding_thread == nullptr);
    QVERIFY(window->jobs.isEmpty());
    QVERIFY(!window->output_dir.has_value());

    // The header has no objectName, as its entry in the "window" layout row shows, so it is found
    // by its text.
    QLabel *header = nullptr;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text() == APP_NAME)
            header = label;
    }
    QVERIFY(header);
    // family() gives the family that was asked for, not the one the system put in its place, so
    // this holds on a machine without Courier.
    QCOMPARE(header->font().family(), QStringLiteral("Courier"));
    QCOMPARE(header->font().pointSize(), 18);
    QVERIFY(header->font().bold());

    QCOMPARE(window->file_list->minimumHeight(), 120);
    QCOMPARE(window->file_list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window->file_list->selectionMode(), QAbstractItemView::SingleSelection);
    // The file list scrolls too, but it is a QAbstractScrollArea and not a QScrollArea, so this
    // search passes over it.
    auto *scroll = window->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QVERIFY(scroll->widgetResizable());
    QCOMPARE(scroll->minimumHeight(), 180);
    QCOMPARE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Both ends of the settings panel sit inside the scrolled widget, so they stay reachable when
    // the window is too low to show the panel whole.
    QVERIFY(scroll->widget()->isAncestorOf(window->format_combo));
    QVERIFY(scroll->widget()->isAncestorOf(window->video_group));
    QCOMPARE(window->encode_btn->minimumHeight(), 40);
    QCOMPARE(window->pause_btn->minimumHeight(), 40);
    QCOMPARE(window->cancel_btn->minimumHeight(), 40);
    // A batch through the night: the battery pause on and "Do nothing" at every start,
    // "When done:" named by its label.
    QVERIFY(window->battery_pause_check->isChecked());
    QCOMPARE(window->when_done_combo->currentText(), QStringLiteral("Do nothing"));
    QCOMPARE(window->when_done_combo->itemText(1), QStringLiteral("Quit Tarnwhistle"));
    // Buddy and text must match on the same label. The buddy is what lets Alt+N, from the "&n" in
    // the text, move the focus to the combo.
    bool named = false;
    for (QLabel *label : window->findChildren<QLabel *>())
        named = named || (label->buddy() == window->when_done_combo && label->text() == QLatin1String("When do&ne:"));
    QVERIFY(named);
    QCOMPARE(window->log_text->maximumHeight(), 100);
    QCOMPARE(window->log_text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The output directory takes the spare width of its row.
    auto *output_row = qobject_cast<QBoxLayout *>(
        window->centralWidget()->layout()->itemAt(3)->layout());
    // Item 3 counts from the top of the central layout: header 0, input files 1, scroll area 2,
    // output row 3, as in the "window" row of layout_rows_data(). A row inserted above moves this
    // index, and both places have to change.
    QVERIFY(output_row);
    // indexOf() gives -1 if the label is not directly in this row, and stretch() of that is not 1,
    // so a moved label fails here too.
    QCOMPARE(output_row->stretch(output_row->indexOf(window->output_dir_label)), 1);
}

void TestWindowSettings::layout_rows_data()
{
    // holder says whose layout to describe: empty for the central widget, the word "settings" for
    // the scrolled panel, and otherwise the title or objectName of a group box. expected is the
    // string describe() builds, so any control added, moved or renamed changes a row here.
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("window") << QString()
                            << "[[Tarnwhistle, ~], Input Files, QScrollArea, "
                               "[&Output Directory:, output_dir_label, Browse..., reset_output_dir_btn, skip_existing_check], [[encode_btn, retry_btn, pause_btn, cancel_btn, Files &at once:, files_at_once_spin], power_panel], "
                               "Progress]";
    QTest::newRow("input files") << "Input Files" << "[file_list, [Add Files, add_folder_btn, Remove Selected, Clear All, ~, mirror_folders_check]]";
    QTest::newRow("settings panel")
        << "settings"
        << "[[Output &Format:, format_combo, ~], [audio_only_check, keep_all_check, keep_dates_check, ~], "
           "Audio Settings, video_group, ~]";
    QTest::newRow("audio settings")
        << "Audio Settings"
        << "[[Audio &Codec:, audio_codec_combo, ~], "
           "[Bit &Depth:, bit_depth_combo, &Sample Rate:, sample_rate_combo, ~], "
           "[Audio &Bitrate:, audio_bitrate_spin, ~]]";
    // Looked up by objectName, where "Audio Settings" and "Progress" are looked up by title. The
    // size presets have no objectName and so appear by their captions.
    QTest::newRow("video settings")
        << "video_group"
        << "[[&Video Codec:, video_codec_combo, ~], [Video Bi&trate:, video_bitrate_spin, ~], "
           "[&Width:, width_spin, &Height:, height_spin, 720p, 1080p, 4K, ~], [Frame &Rate:, fps_combo, ~]]";
    QTest::newRow("progress") << "Progress" << "[[progress_bar, batch_time_label], [file_progress_bar, file_progress_label], status_label, "
                                              "log_text]";
}

void TestWindowSettings::layout_rows()
{
    QFETCH(QString, holder);
    QFETCH(QString, expected);

    // Stays null when no group box matches, and the check below then fails the row before a layout
    // is asked for.
    QWidget *widget = nullptr;
    if (holder.isEmpty()) {
        widget = window->centralWidget();
    } else if (holder == QLatin1String("settings")) {
        widget = window->findChild<QScrollArea *>()->widget();
    } else {
        for (QGroupBox *group : window->findChildren<QGroupBox *>()) {
            if (group->title() == holder || group->objectName() == holder)
                widget = group;
        }
    }
    QVERIFY(widget && widget->layout());
    QCOMPARE(describe(widget->layout()), expected);
    // The objectName hides this group's title in the strings above, so the title is compared here.
    if (auto *group = qobject_cast<QGroupBox *>(widget); group && holder == QLatin1String("video_group"))
        QCOMPARE(group->title(), QStringLiteral("Video Settings"));
}

void TestWindowSettings::choice_lists_data()
{
    // Each row gives a combo's whole list. Jobs carry these texts as they stand, so a changed
    // entry changes what a job says and not just what the user reads.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("format_combo") << "format_combo" << all_formats;
    QTest::newRow("audio_codec_combo") << "audio_codec_combo"
                                       << QStringList{"aac", "mp3", "mp2", "libvorbis", "libopus", "flac",
                                                      "pcm_s16le", "pcm_s24le", "pcm_s32le", "pcm_f32le"};
    // Depths are text, not numbers, because "32f" has to stand beside "32".
    QTest::newRow("bit_depth_combo") << "bit_depth_combo" << QStringList{"8", "16", "24", "32", "32f"};
    QTest::newRow("sample_rate_combo") << "sample_rate_combo"
                                       << QStringList{"22050", "44100", "48000", "96000", "192000"};
    QTest::newRow("video_codec_combo") << "video_codec_combo"
                                       << QStringList{"libx264", "libx265", "libvpx-vp9", "mpeg4", "mpeg2video",
                                                      "libxvid", "libx264rgb", "copy"};
    QTest::newRow("fps_combo") << "fps_combo"
                               << QStringList{"Original", "23.976", "24", "25", "29.97", "30", "50", "60"};
}

void TestWindowSettings::choice_lists()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);

    auto *combo = qobject_cast<QComboBox *>(child(name));
    QVERIFY(combo);
    // With a fixed list the user can't type a value that the format and codec rules don't know.
    QVERIFY(!combo->isEditable());
    QCOMPARE(items_of(combo), items);
}

void TestWindowSettings::number_boxes_data()
{
    // shown_at_minimum is a column of its own because the minimum isn't always shown as a number:
    // 64 reads "64 kbps", but a width of 0 reads "Original".
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("shown_at_minimum");

    QTest::newRow("audio_bitrate_spin") << "audio_bitrate_spin" << 64 << 320 << " kbps" << "64 kbps";
    QTest::newRow("video_bitrate_spin") << "video_bitrate_spin" << 500 << 50000 << " kbps" << "500 kbps";
    QTest::newRow("width_spin") << "width_spin" << 0 << 7680 << "" << "Original";
    QTest::newRow("height_spin") << "height_spin" << 0 << 4320 << "" << "Original";
}

void TestWindowSettings::number_boxes()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, suffix);
    QFETCH(QString, shown_at_minimum);

    auto *spin = qobject_cast<QSpinBox *>(child(name));
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->suffix(), suffix);
    // setValue() clamps to the range instead of refusing. For the audio bitrate 63 becomes 64 and
    // 321 becomes 320; for the width -1 becomes 0, shown as "Original", and 7681 becomes 7680.
    spin->setValue(minimum - 1);
    QCOMPARE(spin->text(), shown_at_minimum);
    spin->setValue(maximum + 1);
    QCOMPARE(spin->value(), maximum);
    QCOMPARE(spin->text(), QString::number(maximum) + suffix);
}

void TestWindowSettings::format_rule_data()
{
    // The steps are applied in order to a window in its start-up state, and the other columns say
    // what the controls show after the last one. A format may pick an audio codec, a video codec,
    // both or neither, and the audio codec then decides whether the bit depth is enabled.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("audio_only");
    QTest::addColumn<QString>("audio_codec");
    QTest::addColumn<QString>("video_codec");
    QTest::addColumn<bool>("bit_depth_enabled");

    // wav picks a codec for the sound alone, so the video codec stays at its start-up libx264.
    QTest::newRow("mp3 then wav keeps audio-only")
        << QStringList{"format=wav"} << true << "pcm_s16le" << "libx264" << true;
    QTest::newRow("wav then mp4 disables bit depth")
        << QStringList{"format=wav", "format=mp4"} << true << "aac" << "libx264" << false;
    QTest::newRow("mp4 with audio-only cleared")
        << QStringList{"format=mp4", "audio_only=off"} << false << "aac" << "libx264" << false;
    // Toggling the box runs the format rule again, so the mp3 picked by hand gives way to mp4's
    // own aac.
    QTest::newRow("toggling audio-only puts mp4's codec back")
        << QStringList{"format=mp4", "audio_only=off", "acodec=mp3", "audio_only=on"} << true << "aac"
        << "libx264" << false;
    QTest::newRow("webm picks vorbis and vp9")
        << QStringList{"format=webm", "audio_only=off"} << false << "libvorbis" << "libvpx-vp9" << false;
    // mkv picks no codecs, so the ones webm picked are still there after the change.
    QTest::newRow("mkv after webm changes nothing")
        << QStringList{"format=webm", "audio_only=off", "format=mkv"} << false << "libvorbis" << "libvpx-vp9"
        << false;
    // Here the box is cleared while the format is still mp3, which undoes it, so audio-only is
    // still on when mpeg comes. The row below clears it after the format change, and there it
    // stays cleared. The codecs are picked in both cases.
    QTest::newRow("mpeg picks mp2 and mpeg2video")
        << QStringList{"audio_only=off", "format=mpeg"} << true << "mp2" << "mpeg2video" << false;
    QTest::newRow("mpg picks mp2 and mpeg2video")
        << QStringList{"format=mpg", "audio_only=off"} << false << "mp2" << "mpeg2video" << false;
    // mov replaces both hand-picked codecs, mpeg4 by libx264 and libopus by aac.
    QTest::newRow("mov puts libx264 back")
        << QStringList{"format=mkv", "audio_only=off", "vcodec=mpeg4", "acodec=libopus", "format=mov"} << false
        << "aac" << "libx264" << false;
    // No audio codec is picked in the steps: mkv keeps the start-up mp3 and m4v then turns it into
    // aac.
    QTest::newRow("m4v puts libx264 back")
        << QStringList{"format=mkv", "audio_only=off", "vcodec=copy", "format=m4v"} << false << "aac"
        << "libx264" << false;
    QTest::newRow("flac picks flac and enables bit depth")
        << QStringList{"format=flac"} << true << "flac" << "libx264" << true;
    QTest::newRow("aiff picks pcm") << QStringList{"format=aiff"} << true << "pcm_s16le" << "libx264" << true;
    QTest::newRow("ogg picks vorbis") << QStringList{"format=ogg"} << true << "libvorbis" << "libx264" << false;
    QTest::newRow("aac picks aac") << QStringList{"format=aac"} << true << "aac" << "libx264" << false;
    QTest::newRow("m4a picks aac") << QStringList{"format=flac", "format=m4a"} << true << "aac" << "libx264"
                                   << false;
    // mp3 brings back all three: audio-only is checked, the codec is mp3 again, and the bit depth
    // that flac had enabled is disabled.
    QTest::newRow("back to mp3 checks audio-only again")
        << QStringList{"format=mp4", "audio_only=off", "acodec=flac", "format=mp3"} << true << "mp3" << "libx264"
        << false;
    QTest::newRow("clearing audio-only at mp3 is undone")
        << QStringList{"audio_only=off"} << true << "mp3" << "libx264" << false;
    // Formats that leave the codecs alone. The picks are made under wmv and must survive the
    // change to each format; in the wmv row the last step names the format already chosen. Bit
    // depth is off because of libopus, not because of the format.
    for (const char *format : {"mkv", "avi", "flv", "wmv", "3gp"}) {
        QTest::addRow("%s keeps hand-picked codecs", format)
            << QStringList{"format=wmv", "audio_only=off", "acodec=libopus", "vcodec=libx265",
                           QStringLiteral("format=") + QLatin1String(format)}
            << false << "libopus" << "libx265" << false;
    }
}

void TestWindowSettings::format_rule()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, audio_only);
    QFETCH(QString, audio_codec);
    QFETCH(QString, video_codec);
    QFETCH(bool, bit_depth_enabled);

    apply_settings(*window, steps);
    QCOMPARE(window->audio_only_check->isChecked(), audio_only);
    // The video group is on screen exactly when audio-only is off, so one column serves both
    // checks.
    QCOMPARE(window->video_group->isVisible(), !audio_only);
    QCOMPARE(window->audio_codec_combo->currentText(), audio_codec);
    QCOMPARE(window->video_codec_combo->currentText(), video_codec);
    QCOMPARE(window->bit_depth_combo->isEnabled(), bit_depth_enabled);
}

void TestWindowSettings::mp3_undoes_clearing_audio_only()
{
    // Unchecking runs the rule, which checks the box again; that second pass finds
    // it checked and changes nothing more. The nested change reaches the spy first,
    // the spy being connected after the rule.
    QSignalSpy toggled(window->audio_only_check, &QCheckBox::toggled);
    window->audio_only_check->setChecked(false);
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    // The outer signal still says false although the box is checked again by then. A slot
    // connected after the rule must therefore ask isChecked() and not go by its argument.
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
    QVERIFY(window->audio_only_check->isChecked());
    // isHidden() is the group's own flag and doesn't depend on whether its parents are on screen.
    QVERIFY(window->video_group->isHidden());

    // A click, as the user makes it, ends the same way, however often it is made.
    const QPoint box_point(5, window->audio_only_check->height() / 2);
    // The point lies 5 pixels from the left edge at half height, where the box itself is. The
    // default, the widget's centre, could miss if the widget is wider than its box and text. The
    // second pass starts from the state the first click left.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(window->audio_only_check, Qt::LeftButton, {}, box_point);
        QVERIFY(window->audio_only_check->isChecked());
        QVERIFY(window->video_group->isHidden());
        QCOMPARE(window->audio_codec_combo->currentText(), QStringLiteral("mp3"));
    }

    // After that the box still answers clicks under another format.
    apply_settings(*window, {"format=mp4"});
    QTest::mouseClick(window->audio_only_check, Qt::LeftButton, {}, box_point);
    QVERIFY(!window->audio_only_check->isChecked());
    QVERIFY(window->video_group->isVisible());
    QTest::mouseClick(window->audio_only_check, Qt::LeftButton, {}, box_point);
    QVERIFY(window->audio_only_check->isChecked());
    QVERIFY(window->video_group->isHidden());
}

void TestWindowSettings::bit_depth_rule_data()
{
    // Compressed codecs without a sample depth of their own disable the box; flac and the pcm
    // codecs enable it.
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("aac") << "aac" << false;
    QTest::newRow("mp3") << "mp3" << false;
    QTest::newRow("mp2") << "mp2" << false;
    QTest::newRow("libvorbis") << "libvorbis" << false;
    QTest::newRow("libopus") << "libopus" << false;
    QTest::newRow("flac") << "flac" << true;
    QTest::newRow("pcm_s16le") << "pcm_s16le" << true;
    QTest::newRow("pcm_s24le") << "pcm_s24le" << true;
    QTest::newRow("pcm_s32le") << "pcm_s32le" << true;
    QTest::newRow("pcm_f32le") << "pcm_f32le" << true;
}

void TestWindowSettings::bit_depth_rule()
{
    QFETCH(QString, codec);
    QFETCH(bool, enabled);

    // From both an enabling and a disabling codec, under a format that keeps codecs.
    for (const char *before : {"pcm_s16le", "aac"}) {
        // Two starting points show that the rule sets the state both ways. For flac, coming from
        // pcm_s16le must leave the box enabled and coming from aac must enable it. mkv is used
        // because it picks no codec that would replace the one under test.
        apply_settings(*window, {"format=mkv", QStringLiteral("acodec=") + QLatin1String(before),
                                 QStringLiteral("acodec=") + codec});
        QCOMPARE(window->bit_depth_combo->isEnabled(), enabled);
    }
}

void TestWindowSettings::disabled_bit_depth_still_reaches_jobs()
{
    // One entry in the list makes one job, so at(0) below needs this line. The file doesn't have
    // to exist for a job to be built.
    window->file_list->addItem(QStringLiteral("/media/a.wav"));
    // The order matters: flac enables the box, 24 is picked, and only then does aac disable it.
    apply_settings(*window, {"format=flac", "depth=24", "acodec=aac"});
    QVERIFY(!window->bit_depth_combo->isEnabled());
    QCOMPARE(window->bit_depth_combo->currentText(), QStringLiteral("24"));
    // Disabling the box doesn't reset it or drop its value: the job still carries 24. Code that
    // reads bit_depth from a job can't take it as a sign that the codec uses one.
    QCOMPARE(window->jobs_from_settings().at(0).bit_depth, QStringLiteral("24"));
}

void TestWindowSettings::size_presets_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("720p") << "720p" << 1280 << 720;
    QTest::newRow("1080p") << "1080p" << 1920 << 1080;
    QTest::newRow("4K") << "4K" << 3840 << 2160;
}

void TestWindowSettings::size_presets()
{
    QFETCH(QString, button);
    QFETCH(int, width);
    QFETCH(int, height);

    // Audio-only is cleared so that the video group, and the buttons in it, are on screen to be
    // clicked. 100 by 50 matches no preset, so both numbers have to change.
    apply_settings(*window, {"format=mp4", "audio_only=off", "width=100", "height=50"});
    QPushButton *preset = button_with_text(window->video_group, button);
    QVERIFY(preset);
    QTest::mouseClick(preset, Qt::LeftButton);
    QCOMPARE(window->width_spin->value(), width);
    QCOMPARE(window->height_spin->value(), height);
    // The text is checked too: once the value leaves 0, the box must show the number and no longer
    // "Original".
    QCOMPARE(window->width_spin->text(), QString::number(width));
    QCOMPARE(window->height_spin->text(), QString::number(height));

    // Back to 0 shows "Original" again.
    window->set_dimensions(0, 0);
    QCOMPARE(window->width_spin->text(), QStringLiteral("Original"));
    QCOMPARE(window->height_spin->text(), QStringLiteral("Original"));
}

void TestWindowSettings::job_fields_data()
{
    // expected is one line of fields joined by spaces, so a failure shows the whole job at once.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");

    // Fields: format acodec rate depth abitrate audio_only vcodec vbitrate width height fps
    // ("-" for none).
    QTest::newRow("start-up") << QStringList{} << "mp3 mp3 44100 16 192k 1 - - - - -";
    // Bitrates gain a "k": 320 becomes "320k" and 4500 becomes "4500k". The depth of 16 is there
    // although aac has disabled its box.
    QTest::newRow("video with size and rate")
        << QStringList{"format=mp4", "audio_only=off", "width=1280", "height=720", "fps=29.97", "abitrate=320",
                       "vbitrate=4500"}
        << "mp4 aac 44100 16 320k 0 libx264 4500k 1280 720 29.97";
    // Size and rate are optional one by one. The height is still 0 and the rate is "Original", so
    // both become "-" while the width of 640 stays. The audio codec is the start-up mp3, which mkv
    // keeps.
    QTest::newRow("width alone, original rate")
        << QStringList{"format=mkv", "audio_only=off", "width=640", "fps=Original"}
        << "mkv mp3 44100 16 192k 0 libx264 2000k 640 - -";
    // Audio-only takes away the video codec and the video bitrate, but a height of 480 and a rate
    // of 25 still reach the job. Whoever uses those two must look at audio_only first.
    QTest::newRow("audio-only keeps size and rate")
        << QStringList{"format=wav", "rate=96000", "depth=32f", "height=480", "fps=25"}
        << "wav pcm_s16le 96000 32f 192k 1 - - - 480 25";
}

void TestWindowSettings::job_fields()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);

    // Two files show that each gets its own job, in list order, with the same settings in both.
    window->file_list->addItems({"/media/one.wav", "/media/two.mov"});
    apply_settings(*window, steps);
    const QList<EncodingJob> jobs = window->jobs_from_settings();
    QCOMPARE(jobs.size(), 2);

    // Some of these fields are optional numbers and others optional strings. The choice is made at
    // compile time because in a single branch the number would not convert to a QString. decay_t
    // strips the const and the reference from the parameter's type, without which the comparison
    // would never be true.
    auto text = [](const auto &value) -> QString {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::optional<int>>)
            return value ? QString::number(*value) : QStringLiteral("-");
        else
            return value ? *value : QStringLiteral("-");
    };
    for (const EncodingJob &job : jobs) {
        const QString fields = QStringList{job.format, job.audio_codec, job.sample_rate, job.bit_depth,
                                           job.audio_bitrate, job.audio_only ? "1" : "0", text(job.video_codec),
                                           text(job.video_bitrate), text(job.video_width),
                                           text(job.video_height), text(job.video_fps)}
                                   .join(QLatin1Char(' '));
        QCOMPARE(fields, expected);
    }
    QCOMPARE(jobs.at(0).input_file, QStringLiteral("/media/one.wav"));
    QCOMPARE(jobs.at(1).input_file, QStringLiteral("/media/two.mov"));
}

void TestWindowSettings::output_names_data()
{
    // output is written with forward slashes, and the test turns it into the system's form before
    // comparing.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("output_dir");
    QTest::addColumn<QString>("output");

    QTest::newRow("beside input") << "/media/clip.mp4" << "mkv" << "" << "/media/clip_encoded.mkv";
    QTest::newRow("output dir") << "/media/clip.mp4" << "mkv" << "/out" << "/out/clip_encoded.mkv";
    // The slash at the end of the directory must not be doubled in the result.
    QTest::newRow("output dir with slash") << "/media/clip.mp4" << "mkv" << "/out/" << "/out/clip_encoded.mkv";
    // Just the last extension is dropped: "archive.tar.gz" keeps "archive.tar".
    QTest::newRow("two extensions") << "/media/archive.tar.gz" << "mp3" << "" << "/media/archive.tar_encoded.mp3";
    // A dot at the start begins the name and not an extension; otherwise nothing would be left
    // before "_encoded".
    QTest::newRow("hidden file") << "/media/.hidden" << "mp3" << "" << "/media/.hidden_encoded.mp3";
    QTest::newRow("no extension") << "/media/noext" << "mp3" << "" << "/media/noext_encoded.mp3";
    // A dot with nothing after it is dropped, so the result is the same as for "noext".
    QTest::newRow("trailing dot") << "/media/noext." << "mp3" << "" << "/media/noext_encoded.mp3";
    // With input and output in the same format and directory, "_encoded" is what keeps the output
    // from having the input's own path.
    QTest::newRow("same format") << "/media/song.mp3" << "mp3" << "" << "/media/song_encoded.mp3";
    QTest::newRow("spaces") << "/media/my clip.mov" << "webm" << "/my out" << "/my out/my clip_encoded.webm";
}

void TestWindowSettings::output_names()
{
    QFETCH(QString, input);
    QFETCH(QString, format);
    QFETCH(QString, output_dir);
    QFETCH(QString, output);

    window->file_list->addItem(input);
    apply_settings(*window, {QStringLiteral("format=") + format});
    // Set on the member itself, without the dialog, so the label and the reset button don't
    // follow. The jobs are built from the member, which is all this test looks at. Rows without a
    // directory leave the optional unset.
    if (!output_dir.isEmpty())
        window->output_dir = output_dir;
    const QList<EncodingJob> jobs = window->jobs_from_settings();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.at(0).input_file, input);
    QCOMPARE(jobs.at(0).output_file, QDir::toNativeSeparators(output));
}

void TestWindowSettings::add_files_dialog()
{
    // The dialog is given real, empty files to find. The directory is removed with them when this
    // object goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"a.wav", "b.mkv"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QString title;
    QStringList filters;
    QString typed;
    // The handler works on locals by reference: it reports the title and filters back and reads
    // typed afresh for each dialog. These locals must therefore outlive every dialog opened here.
    // The title is compared straight after add_files(), so the handler has to have run by the time
    // that call returns.
    watcher->on_dialog = [&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        // A failed check in here leaves the handler, not the test function; the failure is still
        // recorded.
        QVERIFY(files);
        QCOMPARE(dialog->parentWidget(), window.get());
        title = files->windowTitle();
        filters = files->nameFilters();
        // An empty typed stands for the user cancelling.
        if (typed.isEmpty()) {
            files->reject();
            return;
        }
        files->setDirectory(dir.path());
        // "fileNameEdit" is the name Qt gives the input line inside its own file dialog. A native
        // system dialog has no such child, so this works with Qt's dialog alone.
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        dialog->accept(); // QFileDialog::accept, through the public QDialog slot
    };

    // Several names go in one line, each in quotes, which is how Qt's dialog writes a multiple
    // selection.
    typed = QStringLiteral("\"a.wav\" \"b.mkv\"");
    window->add_files();
    QCOMPARE(title, QStringLiteral("Select Media Files"));
    // The dialog's filter is the one list of media kinds (media_extensions()).
    QCOMPARE(filters, (QStringList{"Media Files (" + media_name_patterns() + ")", "All Files (*.*)"}));
    // Pins the start of the list to written-out text, since the comparison above would follow any
    // change in media_name_patterns(). The space at the end makes sure that "*.aif" is a whole
    // pattern. value(0) gives an empty string rather than failing on an empty list.
    QVERIFY(filters.value(0).startsWith("Media Files (*.mp4 *.mkv *.avi *.mov *.webm *.flv *.wmv *.mpeg *.mpg *.m4v "
                                        "*.3gp *.mp3 *.wav *.flac *.aac *.m4a *.ogg *.aiff *.aif "));
    // The entries go in a piece at a time, each with a turn of the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(window->file_list->count(), 2, 30000);
    // As the system writes paths: with backslashes on Windows.
    QCOMPARE(window->file_list->item(0)->text(), QDir::toNativeSeparators(dir.filePath("a.wav")));
    QCOMPARE(window->file_list->item(1)->text(), QDir::toNativeSeparators(dir.filePath("b.mkv")));

    // The same file again is listed again.
    typed = QStringLiteral("a.wav");
    window->add_files();
    // The wait ends as soon as the count is right; 30 seconds is just the limit for a slow
    // machine.
    QTRY_COMPARE_WITH_TIMEOUT(window->file_list->count(), 3, 30000);
    QCOMPARE(window->file_list->item(2)->text(), QDir::toNativeSeparators(dir.filePath("a.wav")));

    // A cancelled dialog adds nothing.
    typed.clear();
    // Emptied so that the comparison below proves that the dialog opened again, and doesn't pass
    // on the title left from last time.
    title.clear();
    window->add_files();
    QCOMPARE(title, QStringLiteral("Select Media Files"));
    QCOMPARE(window->file_list->count(), 3);
}

void TestWindowSettings::remove_and_clear()
{
    // The first and last entries are the same on purpose: removal has to go by row and not by
    // text.
    window->file_list->addItems({"/m/a.wav", "/m/b.wav", "/m/a.wav"});
    window->remove_files(); // nothing selected
    QCOMPARE(window->file_list->count(), 3);

    // Row 1 is b.wav. Once it is gone, the two a.wav entries are left, which the checks below
    // confirm.
    window->file_list->setCurrentRow(1);
    QTest::mouseClick(button_with_text(window.get(), "Remove Selected"), Qt::LeftButton);
    QCOMPARE(window->file_list->count(), 2);
    QCOMPARE(window->file_list->item(0)->text(), QStringLiteral("/m/a.wav"));
    QCOMPARE(window->file_list->item(1)->text(), QStringLiteral("/m/a.wav"));

    QTest::mouseClick(button_with_text(window.get(), "Clear All"), Qt::LeftButton);
    QCOMPARE(window->file_list->count(), 0);
}

void TestWindowSettings::output_dir_dialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    QString title;
    // Read by the handler each time a dialog opens, so changing it decides whether the next dialog
    // is accepted or cancelled.
    bool choose = true;
    watcher->on_dialog = [&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        QCOMPARE(dialog->parentWidget(), window.get());
        title = files->windowTitle();
        if (!choose) {
            files->reject();
            return;
        }
        files->setDirectory(dir.path());
        dialog->accept(); // QFileDialog::accept, through the public QDialog slot
    };

    window->select_output_dir();
    QCOMPARE(title, QStringLiteral("Select Output Directory"));
    QVERIFY(window->output_dir.has_value());
    // Compared as QDir and not as text, so a difference such as a slash at the end doesn't matter.
    QCOMPARE(QDir(*window->output_dir), QDir(dir.path()));
    QCOMPARE(window->output_dir_label->text(), QDir::toNativeSeparators(*window->output_dir));

    window->file_list->addItem(QStringLiteral("/media/clip.mp4"));
    // The format is still the start-up mp3, so clip.mp4 becomes clip_encoded.mp3, now in the
    // chosen directory. jobs_from_settings() reads output_dir at each call, and the same list
    // entry gives another path once the directory is reset below.
    QCOMPARE(window->jobs_from_settings().at(0).output_file,
             QDir::toNativeSeparators(QDir(*window->output_dir).filePath("clip_encoded.mp3")));

    // Cancelling keeps the chosen directory.
    choose = false;
    title.clear();
    // A copy, so that it keeps the old path even if the second dialog changes the member.
    const QString before = *window->output_dir;
    window->select_output_dir();
    QCOMPARE(title, QStringLiteral("Select Output Directory"));
    // value_or() lets a lost directory show up as a failed comparison, where dereferencing an
    // empty optional would be undefined behaviour.
    QCOMPARE(window->output_dir.value_or(QString()), before);
    QCOMPARE(window->output_dir_label->text(), QDir::toNativeSeparators(before));
    // The button is enabled exactly while a directory is set, and a cancelled dialog must not
    // change that.
    QVERIFY(window->reset_output_dir_btn->isEnabled());

    // "Same as Input" goes back to writing each output beside its input.
    QTest::mouseClick(window->reset_output_dir_btn, Qt::LeftButton);
    // The optional is emptied, not set to an empty path: has_value() is what tells the two states
    // apart.
    QVERIFY(!window->output_dir.has_value());
    QCOMPARE(window->output_dir_label->text(), QStringLiteral("(Same as input)"));
    QVERIFY(!window->reset_output_dir_btn->isEnabled());
    QCOMPARE(window->jobs_from_settings().at(0).output_file,
             QDir::toNativeSeparators(QStringLiteral("/media/clip_encoded.mp3")));

    // A cancelled dialog keeps it so; a folder chosen again enables the way back again.
    choose = false;
    // Cancelling with no directory set is a case apart from the earlier cancel: nothing may be
    // stored, or the button would be enabled without a directory to reset.
    window->select_output_dir();
    QVERIFY(!window->output_dir.has_value());
    QVERIFY(!window->reset_output_dir_btn->isEnabled());
    choose = true;
    window->select_output_dir();
    QCOMPARE(window->output_dir_label->text(), QDir::toNativeSeparators(*window->output_dir));
    QVERIFY(window->reset_output_dir_btn->isEnabled());
}

// Supplies main(), with the application object that widgets need, and runs the class above. The
// .moc file has to be included after it because a class with Q_OBJECT defined in a .cpp file gets
// its meta-object code that way; without it the program wouldn't link.
QTEST_MAIN(TestWindowSettings)
#include "test_window_settings.moc"

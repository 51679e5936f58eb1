// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the user's language, run once per language with LANGUAGE (or LANG) set
// by CTest and EXPECTED_LANGUAGE naming the translation that must be chosen (empty for
// English): the program's texts and Qt's own dialogs in that language, Alt+letters that
// do not clash and reach their controls, Ctrl+O, and the window at its minimum size
// with every text whole and no control over another. With TARNWHISTLE_SCREENSHOT_DIR
// set, the window at its minimum size is saved there as a picture.

#include "window_test_support.h"

#include "app/translations.h"
#include "desktop/end_notice.h"
#include "engine/results/batch_outcome.h"
#include "engine/worker/encoding_thread.h"
#include "engine/results/job_messages.h"
#include "engine/job/stream_plan.h"
#include "ui/batch/file_progress.h"
#include "ui/queue/file_list_panel.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QtTest>

#include <memory>

namespace {

// Checks a freshly built EncoderWindow against the one language that expected_language() reads
// from the environment. main() installs the translations before a test object exists and stores
// the chosen language as an application property, which a test compares with the expected one.
// Each test function, and each row of its data, gets its own window from init() and loses it in
// cleanup(). Text checks take the wanted wording from small tables through in_language(), while
// the shortcut and layout checks walk the window's child widgets.
QString expected_language()
{
    return qEnvironmentVariable("EXPECTED_LANGUAGE");
}

// What the user reads in `language` for an English text, from this table; English itself
// reads the English text.
using Texts = QMap<QString, QString>;
// A language without an entry in the table yields an empty string, so a comparison with a shown
// text fails instead of falling back to English. Adding a language therefore means adding its
// wording to each table in this file.
QString in_language(const QString &english, const Texts &texts)
{
    const QString language = expected_language();
    return language.isEmpty() ? english : texts.value(language);
}

// The letter after the single '&' of a text, or none.
QChar mnemonic(const QString &text)
{
    // The bound i + 1 < size leaves out a lone '&' at the very end, which has no letter after it.
    // A doubled '&&' is a literal ampersand, so both characters are stepped over: in "A && &B" the
    // scan skips the pair and returns 'b'. Lower case makes "&B" and "&b" count as the same
    // Alt+letter.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (text.at(i + 1) == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text.at(i + 1).toLower();
        }
    }
    return QChar();
}

// Builds the text by which failure messages identify a widget: its class, its object name if it
// has one, and its label, button or group title in quotes. The raw text is used, so '&' marks stay
// visible in the message.
QString name_of(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        name += QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    else if (auto *group = qobject_cast<const QGroupBox *>(widget))
        name += QStringLiteral(" \"") + group->title() + QLatin1Char('"');
    return name;
}

// The widgets a user sees as one thing each: not the parts inside a spin box, list, log
// or scroll area (their line edits, viewports and scroll bars).
bool is_part_of_another(const QWidget *widget)
{
    // Climbs from the widget towards the window, and the nearest matching ancestor decides. A line
    // edit inside a spin box on the settings panel meets the spin box first and counts as a part,
    // although a scroll area lies further up.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent)
            || qobject_cast<const QAbstractItemView *>(parent) || qobject_cast<const QPlainTextEdit *>(parent))
            return true;
        // The settings panel inside the scroll area is checked; the area's own viewport
        // and scroll bars are not.
        if (auto *scroll = qobject_cast<const QScrollArea *>(parent))
            return !scroll->widget()->isAncestorOf(widget) && scroll->widget() != widget;
    }
    return false;
}

// Collects the visible widgets of the kinds listed below, at any depth. Plain container widgets
// are left out, so the layout checks see what they hold but not the containers themselves.
QList<QWidget *> shown_controls(QWidget *window)
{
    QList<QWidget *> shown;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // isVisible() is also false for a child of a hidden parent, so controls that the current
        // settings hide drop out here and are not measured.
        if (!widget->isVisible() || is_part_of_another(widget))
            continue;
        if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)
            || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
            || qobject_cast<QGroupBox *>(widget) || qobject_cast<QAbstractItemView *>(widget)
            || qobject_cast<QProgressBar *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
            || qobject_cast<QScrollArea *>(widget))
            shown << widget;
    }
    return shown;
}

} // namespace

class TestWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void language_chosen();
    void texts_data();
    void texts();
    void qt_dialogs();
    void alt_letters();
    void minimum_size_data();
    void minimum_size();

private:
    // Null outside a running test function: Qt Test calls init() before and cleanup() after each
    // data row, but runs the _data() functions before init().
    std::unique_ptr<EncoderWindow> window;
};

void TestWindowLanguage::init()
{
    // When this check fails, Qt Test does not run the test function, so the tests may use the
    // window without checking the pointer.
    QVERIFY(show_new_window(window));
}

void TestWindowLanguage::cleanup()
{
    window.reset();
}

void TestWindowLanguage::language_chosen()
{
    // The property was set in main() from what install_translations() returned. A wrong or
    // unloaded translation is thus reported here by name, and not only as a series of wrong texts.
    QCOMPARE(qApp->property("installed_language").toString(), expected_language());
}

void TestWindowLanguage::texts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("english");
    QTest::addColumn<Texts>("texts");

    // The member window does not exist yet while the data is built, so the rows read their texts
    // from a window of their own. The texts are copied into the rows and outlive it.
    EncoderWindow shown_window;
    // The values of a row must follow the order of the columns above: the shown text, the English
    // one, then the table of translations.
    QTest::newRow("start button") << shown_window.encode_btn->text() << "Start Encoding"
                                  << Texts{{"de", "Konvertierung starten"},
                                           {"fr", "Lancer la conversion"},
                                           {"es", "Iniciar conversión"}};
    QTest::newRow("status") << shown_window.status_label->text() << "Ready"
                            << Texts{{"de", "Bereit"}, {"fr", "Prêt"}, {"es", "Listo"}};
    QTest::newRow("audio only") << shown_window.audio_only_check->text() << "Audio Only (Extract/Convert)"
                                << Texts{{"de", "Nur Audio (extrahieren/konvertieren)"},
                                         {"fr", "Audio seul (extraire/convertir)"},
                                         {"es", "Solo audio (extraer/convertir)"}};
    QTest::newRow("keep all") << shown_window.keep_all_check->text() << "Keep all tracks, subtitles and tags"
                              << Texts{{"de", "Alle Spuren, Untertitel und Tags behalten"},
                                       {"fr", "Garder toutes les pistes, sous-titres et balises"},
                                       {"es", "Conservar todas las pistas, subtítulos y etiquetas"}};
    QTest::newRow("keep dates") << shown_window.keep_dates_check->text() << "Keep the originals' dates"
                                << Texts{{"de", "Datum der Originale behalten"},
                                         {"fr", "Garder les dates des originaux"},
                                         {"es", "Conservar las fechas de los originales"}};
    {
        // What a kept file kept, as the log and its tooltip say it.
        EncodingJob to_mp4;
        // An mp4 job with one audio track, one image subtitle and two chapters gives a sentence
        // with both halves, what was kept and what was left out, and uses singular and plural
        // forms together.
        to_mp4.format = QStringLiteral("mp4");
        to_mp4.audio_only = true;
        ProbeResult probe;
        probe.kind = ProbeResult::Kind::media;
        MediaStream track{MediaStream::Kind::audio, QStringLiteral("aac"), 0, 0, 48000};
        track.index = 0;
        MediaStream picture_subtitle{MediaStream::Kind::subtitle, QStringLiteral("dvd_subtitle")};
        picture_subtitle.index = 1;
        probe.streams = {track, picture_subtitle};
        probe.chapters = 2;
        QTest::newRow("what was kept")
            << StreamPlan::make(to_mp4, probe).words()
            << "Kept: 1 audio track, 2 chapters. Left out: 1 image subtitle (mp4 holds text subtitles only)."
            << Texts{{"de", "Behalten: 1 Tonspur, 2 Kapitel. Weggelassen: 1 Bild-Untertitel (mp4 fasst nur "
                            "Text-Untertitel)."},
                     {"fr", "Gardé\u00a0: 1 piste audio, 2 chapitres. Laissé de côté\u00a0: 1 sous-titre en images "
                            "(mp4 ne contient que des sous-titres texte)."},
                     {"es", "Conservado: 1 pista de audio, 2 capítulos. Omitido: 1 subtítulo de imagen (mp4 solo "
                            "admite subtítulos de texto)."}};
    }
    // The special value text is what a spin box shows at its minimum. It is read directly, so the
    // row does not depend on the box's current value.
    QTest::newRow("size at its special value")
        << shown_window.width_spin->specialValueText() << "Original"
        << Texts{{"de", "Original"}, {"fr", "D'origine"}, {"es", "Original"}};
    QTest::newRow("output directory") << shown_window.output_dir_label->text() << "(Same as input)"
                                      << Texts{{"de", "(Ordner der Eingabedatei)"},
                                               {"fr", "(dossier du fichier d'entrée)"},
                                               {"es", "(carpeta del archivo de entrada)"}};
    QTest::newRow("file list's name") << shown_window.file_list->accessibleName() << "Files to convert"
                                      << Texts{{"de", "Zu konvertierende Dateien"},
                                               {"fr", "Fichiers à convertir"},
                                               {"es", "Archivos para convertir"}};
    QTest::newRow("keep the folders' layout") << shown_window.mirror_folders_check->text()
                                              << "Keep the folders' layout"
                                              << Texts{{"de", "Ordnerstruktur beibehalten"},
                                                       {"fr", "Conserver l'arborescence"},
                                                       {"es", "Conservar las carpetas"}};
    QTest::newRow("add a folder") << shown_window.file_panel->add_folder_btn->text() << "Add Folder..."
                                  << Texts{{"de", "Ordner hinzufügen …"},
                                           {"fr", "Ajouter un dossier…"},
                                           {"es", "Añadir carpeta…"}};
    // The problem is built by hand, so no file system that refuses the name is needed. Its detail
    // is translated on its own and message() puts the "Skipped:" part before it, so the row covers
    // both pieces in one sentence.
    QTest::newRow("a name the output's file system refuses")
        << OutputProblem{0, OutputProblem::Kind::name_refused,
                         OutputProblem::tr("the name \u201c%1\u201d holds the character %2").arg("a?", "?")}
               .message()
        << "Skipped: the name \u201ca?\u201d holds the character ?"
        << Texts{{"de", "Übersprungen: der Name „a?“ enthält das Zeichen ?"},
                 {"fr", "Ignoré\u00a0: le nom «\u00a0a?\u00a0» contient le caractère ?"},
                 {"es", "Omitido: el nombre «a?» contiene el carácter ?"}};
    // The log, the end box, the file bar and the notice, from the code that writes them.
    BatchOutcome outcome(4);
    EncodingJob job;
    job.output_file = QStringLiteral("/out/b_encoded.mp3");
    // Three of the batch's four files get a result, two converted and one failed. The remaining 4
    // - 3 = 1 is what the summary line reports as not started.
    outcome.record(job, {JobKind::converted, QString(), QString()});
    outcome.record(job, {JobKind::converted, QString(), QString()});
    // The cause carries the program's own prefix for ffmpeg errors, and the end box's line is
    // expected without it.
    outcome.record(job, {JobKind::failed, job_messages::ffmpeg_error_prefix() + QStringLiteral("Invalid argument"),
                         QString()});
    QTest::newRow("summary line") << outcome.summary_line() << "Done: 2 converted, 1 failed, 1 not started (cancelled)."
                                  << Texts{{"de", "Fertig: 2 konvertiert, 1 fehlgeschlagen, 1 nicht begonnen (abgebrochen)."},
                                           {"fr", "Terminé\u00a0: 2 convertis, 1 en échec, 1 non commencé (annulé)."},
                                           {"es", "Terminado: 2 convertidos, 1 fallido, 1 no iniciado (cancelado)."}};
    // section() counts from 0, so this is the third line of the details. The output's folder is
    // gone and ffmpeg's own words stay untranslated; the French line differs only by the no-break
    // space before the colon.
    QTest::newRow("end box's failure line")
        << outcome.details().section(QLatin1Char('\n'), 2, 2) << "b_encoded.mp3: Invalid argument"
        << Texts{{"de", "b_encoded.mp3: Invalid argument"},
                 {"fr", "b_encoded.mp3\u00a0: Invalid argument"},
                 {"es", "b_encoded.mp3: Invalid argument"}};
    // 723000 ms are 723 s, or 12:03. With 42 of 100 done, the rest takes 723 * 58 / 42 = 998.4 s,
    // shown rounded up to 999 s, or 16:39.
    QTest::newRow("file bar") << FileProgress::running_text(723000, 42, 100) << "42% · 12:03 elapsed · about 16:39 left"
                              << Texts{{"de", "42\u00a0% · 12:03 vergangen · noch etwa 16:39"},
                                       {"fr", "42\u00a0% · écoulé\u00a0: 12:03 · reste environ 16:39"},
                                       {"es", "42\u00a0% · transcurrido: 12:03 · quedan unos 16:39"}};
    const EndNotice notice = EndNotice::for_batch({12, 1, 0, 0});
    // Summary and body are joined with '|' so that one row compares both. The batch skipped
    // nothing, and the body is expected to leave skipped files unmentioned.
    QTest::newRow("end notice") << notice.summary + QLatin1Char('|') + notice.body
                                << "Conversion finished|12 files converted, 1 failed."
                                << Texts{{"de", "Konvertierung beendet|12 Dateien konvertiert, 1 fehlgeschlagen."},
                                         {"fr", "Conversion terminée|12 fichiers convertis, 1 en échec."},
                                         {"es", "Conversión terminada|12 archivos convertidos, 1 fallido."}};
    // One converted file asks for the singular, while the zero failures are still named and the
    // two skipped files add a third part. In Spanish the zero takes the plural, "0 fallidos",
    // against "1 fallido" in the row above.
    const EndNotice one = EndNotice::for_batch({1, 0, 2, 0});
    QTest::newRow("end notice, one file") << one.body << "1 file converted, 0 failed, 2 skipped."
                                          << Texts{{"de", "1 Datei konvertiert, 0 fehlgeschlagen, 2 übersprungen."},
                                                   {"fr", "1 fichier converti, 0 en échec, 2 ignorés."},
                                                   {"es", "1 archivo convertido, 0 fallidos, 2 omitidos."}};
    QTest::newRow("worker's message") << EncodingThread::tr("Cancelled by user") << "Cancelled by user"
                                      << Texts{{"de", "Vom Benutzer abgebrochen"},
                                               {"fr", "Annulé par l'utilisateur"},
                                               {"es", "Cancelado por el usuario"}};
    // The count 1 makes the translations choose their singular form. English has no such choice
    // here and keeps the "file(s)" of the source text.
    QTest::newRow("opening line") << BatchController::tr("Starting batch encode of %n file(s)...", nullptr, 1)
                                  << "Starting batch encode of 1 file(s)..."
                                  << Texts{{"de", "Stapel mit 1 Datei wird gestartet …"},
                                           {"fr", "Début de la conversion d'un lot de 1 fichier…"},
                                           {"es", "Iniciando la conversión de un lote de 1 archivo…"}};
}

void TestWindowLanguage::texts()
{
    QFETCH(QString, shown);
    QFETCH(QString, english);
    QFETCH(Texts, texts);
    QCOMPARE(shown, in_language(english, texts));
}

// Ctrl+O opens the program's open dialog, whose own texts are the program's and whose
// buttons and labels are Qt's; a message box's buttons are Qt's too.
void TestWindowLanguage::qt_dialogs()
{
    const Texts title{{"de", "Mediendateien auswählen"},
                      {"fr", "Sélectionner des fichiers multimédias"},
                      {"es", "Seleccionar archivos multimedia"}};
    const Texts cancel{{"de", "Abbrechen"}, {"fr", "Annuler"}, {"es", "Cancelar"}};
    const Texts open{{"de", "Öffnen"}, {"fr", "Ouvrir"}, {"es", "Abrir"}};

    ModalWatcher watcher;
    QString shown_title;
    QStringList buttons;
    // Set before the key is pressed, as the dialog has to be answered while it is open. The
    // handler only notes what it sees and then rejects the dialog; the checks follow once it is
    // gone.
    watcher.on_dialog = [&](QDialog *dialog) {
        shown_title = dialog->windowTitle();
        // The button box is found only in a dialog made of Qt's own widgets, since a native one
        // has no such child. The '&' marks are removed because the tables hold the plain words.
        for (QAbstractButton *button : dialog->findChildren<QDialogButtonBox *>().value(0)->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        dialog->reject();
    };
    // Qt delivers a shortcut only to the active window, so the key must wait for the activation.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    // The title stays empty until the handler has run, which makes it the sign that the dialog
    // came up and was answered.
    QTRY_VERIFY_WITH_TIMEOUT(!shown_title.isEmpty(), 20000);
    QCOMPARE(shown_title, in_language(QStringLiteral("Select Media Files"), title));
    QVERIFY2(buttons.contains(in_language(QStringLiteral("Cancel"), cancel)), qPrintable(buttons.join(", ")));
    QVERIFY2(buttons.contains(in_language(QStringLiteral("Open"), open)), qPrintable(buttons.join(", ")));
    QCOMPARE(window->file_list->count(), 0);

    // The box is never shown: its standard buttons, with their translated texts, exist as soon as
    // it is constructed.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::Cancel);
    const Texts yes{{"de", "Ja"}, {"fr", "Oui"}, {"es", "Sí"}};
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
             in_language(QStringLiteral("Cancel"), cancel));
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), in_language(QStringLiteral("Yes"), yes));
}

// Every label names its control with an Alt+letter of its own, and the letter moves the
// focus there; no two texts of the window share a letter.
void TestWindowLanguage::alt_letters()
{
    // Every control shown and enabled.
    apply_settings(*window, {"format=wav", "audio_only=off"});
    // Confirms that the settings took effect. A hidden or disabled control cannot take the focus,
    // so the second half of this test would otherwise fail for the wrong reason.
    QVERIFY(window->video_codec_combo->isVisible());
    QVERIFY(window->bit_depth_combo->isEnabled());

    // Maps each letter to the name of the widget that claimed it first, so that a clash can name
    // both. Hidden widgets are included, as the loop does not ask for visibility.
    QMap<QChar, QString> letters;
    int labelled = 0;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            text = group->title();
        const QChar letter = mnemonic(text);
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->buddy()) {
            // Counted so that a label that loses its buddy changes the total checked below.
            // Without the count it would just drop out of the checks.
            ++labelled;
            QVERIFY2(!letter.isNull(), qPrintable(name_of(widget) + QStringLiteral(" has no Alt+letter")));
        }
        if (letter.isNull())
            continue;
        QVERIFY2(!letters.contains(letter), qPrintable(QStringLiteral("Alt+%1: %2 and %3")
                                                           .arg(letter, letters.value(letter), name_of(widget))));
        letters.insert(letter, name_of(widget));
    }
    // Output format, audio codec, bit depth, sample rate, audio bitrate, video codec,
    // video bitrate, width, height, frame rate, the output directory, "When done:" and
    // "Files at once:".
    QCOMPARE(labelled, 13);

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->buddy())
            continue;
        // The focus starts from the list each time, so that finding it on the buddy proves that
        // this label's letter moved it, and not the one before.
        window->file_list->setFocus();
        QTRY_VERIFY(window->file_list->hasFocus());
        // Turns the label's '&' letter into the key sequence to press: a text "&Width" would give
        // Alt+W. It is empty for a text without a letter.
        const QKeySequence alt(QKeySequence::mnemonic(label->text()));
        QVERIFY(!alt.isEmpty());
        QTest::keySequence(window.get(), alt);
        QTRY_VERIFY2(label->buddy()->hasFocus(), qPrintable(alt.toString() + QStringLiteral(" -> ") + name_of(label)));
    }
}

void TestWindowLanguage::minimum_size_data()
{
    QTest::addColumn<QStringList>("settings");
    // The last part of the screenshot's file name, so it must differ between the rows or one
    // picture replaces another.
    QTest::addColumn<QString>("picture");

    QTest::newRow("start-up") << QStringList{} << "start-up";
    QTest::newRow("video settings") << QStringList{"format=mkv", "audio_only=off"} << "video";
    QTest::newRow("pcm audio") << QStringList{"format=wav"} << "wav";
}

// At the window's minimum size every text shows whole and no control lies over
// another: each widget has at least the size its content asks for, lies within its
// parent, and no two widgets side by side overlap. The settings panel may be taller
// than its scroll area, which scrolls; inside it the same holds.
void TestWindowLanguage::minimum_size()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, picture);

    apply_settings(*window, settings);
    // Texts at their longest while a batch runs.
    window->pause_btn->setText(EncoderWindow::tr("Resume"));
    // The texts are put straight on the widgets, so no batch has to run. They must be in place
    // before the sizes are measured. value() would give an empty text for an index out of range.
    window->file_progress_label->setText(FileProgress::longest_texts().value(2));
    window->resize(window->minimumSize());
    // The minimum is fixed for all languages: a translation that needs more room has to fail here
    // or below, not enlarge the window.
    QCOMPARE(window->minimumSize(), QSize(950, 750));
    // The window system may apply a resize later, so the size is waited for. Handling the pending
    // events afterwards lets the layouts settle before positions are read.
    QTRY_COMPARE(window->size(), QSize(950, 750));
    QApplication::processEvents();

    const QList<QWidget *> shown = shown_controls(window.get());
    // Guards against an empty or nearly empty list, with which the loops below would pass without
    // checking anything.
    QVERIFY(shown.size() > 20);
    for (QWidget *widget : shown) {
        // Takes the larger value in each direction: a hint of 80x25 with a minimum of 100x0 needs
        // 100x25. A widget without a hint reports -1x-1, which leaves its set minimum.
        const QSize needed = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        QVERIFY2(widget->width() >= needed.width() && widget->height() >= needed.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3, needs %4x%5")
                                .arg(name_of(widget))
                                .arg(widget->width())
                                .arg(widget->height())
                                .arg(needed.width())
                                .arg(needed.height())));
        // A label shows its whole text on one line.
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->wordWrap()) {
            // The size hint is not enough for labels that elide, as they ask for less width than
            // their text takes. The text is therefore measured itself, without the '&' marks,
            // against the area inside the label's frame.
            const QSize text = label->fontMetrics().size(Qt::TextShowMnemonic, label->text());
            QVERIFY2(label->contentsRect().width() >= text.width(), qPrintable(name_of(widget)));
        }
        QWidget *parent = widget->parentWidget();
        // Both rectangles are in the parent's coordinates, so they can be compared directly.
        QVERIFY2(parent->rect().contains(widget->geometry()),
                 qPrintable(name_of(widget) + QStringLiteral(" reaches out of its parent ") + name_of(parent)));
    }
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown.at(i);
            QWidget *b = shown.at(j);
            // Positions can be compared only under the same parent. This also keeps a group box
            // from being reported as lying over the controls inside it.
            if (a->parentWidget() != b->parentWidget())
                continue;
            // Rectangles that merely touch do not intersect: a control 100 wide at x = 0 covers 0
            // to 99, and its neighbour may start at 100.
            QVERIFY2(!a->geometry().intersects(b->geometry()),
                     qPrintable(name_of(a) + QStringLiteral(" lies over ") + name_of(b)));
        }
    }

    const QString dir = qEnvironmentVariable("TARNWHISTLE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        // English is expected as an empty name, so "en" stands in for it in the file name, as in
        // window-en-video.png.
        const QString language = expected_language().isEmpty() ? QStringLiteral("en") : expected_language();
        // save() returns false when the picture cannot be written, for example because the folder
        // does not exist, and the test then fails.
        QVERIFY(window->grab().save(QDir(dir).filePath(QStringLiteral("window-%1-%2.png").arg(language, picture))));
    }
}

// Written out instead of using QTEST_MAIN, because the translations have to be installed after the
// application exists and before a window builds its texts.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setProperty("installed_language", install_translations(app, {QStringLiteral(TARNWHISTLE_QM_DIR)}));
    TestWindowLanguage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_language.moc"

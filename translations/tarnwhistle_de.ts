<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BatchController</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message numerus="yes">
        <source>Starting batch encode of %n file(s)...</source>
        <translation>
            <numerusform>Stapel mit %n Datei wird gestartet …</numerusform>
            <numerusform>Stapel mit %n Dateien wird gestartet …</numerusform>
        </translation>
    </message>
    <message>
        <source>Note: VP9/WebM encoding can be slow. Please be patient.</source>
        <translation>Hinweis: Die Konvertierung nach VP9/WebM kann langsam sein. Bitte haben Sie Geduld.</translation>
    </message>
    <message>
        <source>Cancelling encoding...</source>
        <translation>Konvertierung wird abgebrochen …</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>Pausiert.</translation>
    </message>
    <message>
        <source>Resumed.</source>
        <translation>Fortgesetzt.</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Paused: file %1/%2: %3</source>
        <translation>Pausiert: Datei %1/%2: %3</translation>
    </message>
    <message>
        <source>Encoding file %1/%2: %3</source>
        <translation>Datei %1/%2 wird konvertiert: %3</translation>
    </message>
    <message>
        <source>--- Starting file %1/%2: %3 ---</source>
        <translation>--- Datei %1/%2 beginnt: %3 ---</translation>
    </message>
    <message numerus="yes">
        <source>Completed %1/%n files</source>
        <translation>
            <numerusform>%1 von %n Datei fertig</numerusform>
            <numerusform>%1 von %n Dateien fertig</numerusform>
        </translation>
    </message>
    <message>
        <source>Encoding complete!</source>
        <translation>Konvertierung abgeschlossen!</translation>
    </message>
    <message>
        <source>Could not create the output folder %1: %2</source>
        <translation>Der Ausgabeordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Resumed: the computer is on mains power again.</source>
        <translation>Fortgesetzt: Der Computer hängt wieder am Stromnetz.</translation>
    </message>
    <message numerus="yes">
        <source>Encoding %n files, from file %1/%2: %3</source>
        <translation>
            <numerusform>%n Datei wird konvertiert, ab Datei %1/%2: %3</numerusform>
            <numerusform>%n Dateien werden konvertiert, ab Datei %1/%2: %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Paused: %n files, from file %1/%2: %3</source>
        <translation>
            <numerusform>Pausiert: %n Datei, ab Datei %1/%2: %3</numerusform>
            <numerusform>Pausiert: %n Dateien, ab Datei %1/%2: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Files from %1 go to %2</source>
        <translation>Dateien aus %1 kommen nach %2</translation>
    </message>
</context>
<context>
    <name>BatchDesktop</name>
    <message>
        <source>Could not keep the computer awake: it may go to sleep during this batch. To be safe, turn off automatic sleep in the power settings until it has finished.</source>
        <translation>Der Ruhezustand des Computers konnte nicht verhindert werden: Er wechselt während dieses Stapels womöglich in den Ruhezustand. Schalten Sie sicherheitshalber den automatischen Ruhezustand in den Energieeinstellungen aus, bis der Stapel abgeschlossen ist.</translation>
    </message>
    <message>
        <source>Converting 1 file</source>
        <translation>1 Datei wird konvertiert</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>%n Datei wird konvertiert</numerusform>
            <numerusform>%n Dateien werden konvertiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not suspend the computer: %1</source>
        <translation>Der Computer konnte nicht in den Ruhezustand versetzt werden: %1</translation>
    </message>
    <message>
        <source>Could not power off the computer: %1</source>
        <translation>Der Computer konnte nicht ausgeschaltet werden: %1</translation>
    </message>
    <message>
        <source>Conversion paused</source>
        <translation>Konvertierung pausiert</translation>
    </message>
</context>
<context>
    <name>BatchEstimate</name>
    <message>
        <source>estimating time left in this batch</source>
        <translation>Restzeit des Stapels wird geschätzt</translation>
    </message>
    <message>
        <source>this batch is almost done</source>
        <translation>dieser Stapel ist fast fertig</translation>
    </message>
    <message>
        <source>about %1 left in this batch</source>
        <translation>noch etwa %1 für diesen Stapel</translation>
    </message>
    <message>
        <source>this batch took %1</source>
        <translation>dieser Stapel dauerte %1</translation>
    </message>
</context>
<context>
    <name>BatchHold</name>
    <message>
        <source>Paused: the disk of %1 is full. Free some space, then press Resume.</source>
        <translation>Pausiert: Der Datenträger von %1 ist voll. Geben Sie Speicherplatz frei und klicken Sie dann auf „Fortsetzen“.</translation>
    </message>
    <message>
        <source>Paused: %1 is not reachable. Reconnect it, then press Resume.</source>
        <translation>Pausiert: %1 ist nicht erreichbar. Verbinden Sie es wieder und klicken Sie dann auf „Fortsetzen“.</translation>
    </message>
    <message>
        <source>Paused: %1 is in use by another program. Close it, then press Resume.</source>
        <translation>Pausiert: %1 wird von einem anderen Programm verwendet. Schließen Sie es und klicken Sie dann auf „Fortsetzen“.</translation>
    </message>
</context>
<context>
    <name>BatchOutcome</name>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n konvertiert</numerusform>
            <numerusform>%n konvertiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n übersprungen</numerusform>
            <numerusform>%n übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not started (cancelled)</source>
        <translation>
            <numerusform>%n nicht begonnen (abgebrochen)</numerusform>
            <numerusform>%n nicht begonnen (abgebrochen)</numerusform>
        </translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>Fertig: %1.</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… und %n weitere</numerusform>
            <numerusform>… und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled</source>
        <translation>
            <numerusform>%n abgebrochen</numerusform>
            <numerusform>%n abgebrochen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CountdownBox</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>EncoderWindow</name>
    <message>
        <source>FFmpeg was not found on the executable search path (PATH). Install FFmpeg (for example: sudo apt install ffmpeg) and make sure the ffmpeg program is on PATH, then restart Tarnwhistle.</source>
        <translation>FFmpeg wurde im Suchpfad für Programme (PATH) nicht gefunden. Installieren Sie FFmpeg (zum Beispiel mit: sudo apt install ffmpeg), stellen Sie sicher, dass das Programm ffmpeg in PATH enthalten ist, und starten Sie Tarnwhistle dann neu.</translation>
    </message>
    <message>
        <source>(Same as input)</source>
        <translation>(Ordner der Eingabedatei)</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Choose the folder the output files are written to</source>
        <translation>Den Ordner wählen, in den die Ausgabedateien geschrieben werden</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Ordner der Eingabedatei</translation>
    </message>
    <message>
        <source>Forget the chosen folder and write each output file beside its input file again.</source>
        <translation>Den gewählten Ordner verwerfen und jede Ausgabedatei wieder neben ihre Eingabedatei schreiben.</translation>
    </message>
    <message>
        <source>&amp;Output Directory:</source>
        <translation>Ausgabe&amp;ordner:</translation>
    </message>
    <message>
        <source>Start Encoding</source>
        <translation>Konvertierung starten</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Stop the conversion where it is, for instance to free the computer for a while. Nothing is lost: &quot;Resume&quot; goes on from the same place. The computer may go to sleep while the batch is paused.</source>
        <translation>Die Konvertierung an der aktuellen Stelle anhalten, etwa um den Computer eine Weile für anderes frei zu machen. Nichts geht verloren: „Fortsetzen“ macht an derselben Stelle weiter. Solange der Stapel pausiert, kann der Computer in den Ruhezustand wechseln.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Ausgabeordner auswählen</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>Keine Dateien</translation>
    </message>
    <message>
        <source>Please add files to encode.</source>
        <translation>Bitte fügen Sie Dateien zum Konvertieren hinzu.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>All encoding jobs finished!</source>
        <translation>Alle Konvertierungen sind beendet!</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Bereits konvertierte Dateien überspringen</translation>
    </message>
    <message>
        <source>Leave out every file whose output file is there already, for instance to go on with a batch that was interrupted. Tarnwhistle gives an output file its name only once it is complete.</source>
        <translation>Jede Datei auslassen, deren Ausgabedatei bereits vorhanden ist, etwa um einen unterbrochenen Stapel fortzusetzen. Tarnwhistle gibt einer Ausgabedatei ihren Namen erst, wenn sie vollständig ist.</translation>
    </message>
    <message>
        <source>A batch is running. Stop it and close Tarnwhistle?</source>
        <translation>Ein Stapel läuft gerade. Soll er abgebrochen und Tarnwhistle geschlossen werden?</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>Weiter konvertieren</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Abbrechen und schließen</translation>
    </message>
    <message>
        <source>FFmpeg was not found. Put ffmpeg.exe in the folder of Tarnwhistle (%1), or install FFmpeg, put the folder that holds ffmpeg.exe on PATH and restart Tarnwhistle.</source>
        <translation>FFmpeg wurde nicht gefunden. Legen Sie ffmpeg.exe in den Ordner von Tarnwhistle (%1) oder installieren Sie FFmpeg, nehmen Sie den Ordner mit ffmpeg.exe in PATH auf und starten Sie Tarnwhistle neu.</translation>
    </message>
    <message>
        <source>Retry Failed</source>
        <translation>Fehlgeschlagene wiederholen</translation>
    </message>
    <message>
        <source>Convert again, with the settings their batch had, the files of the last batch that failed, timed out, were cancelled or were not started.</source>
        <translation>Die Dateien des letzten Stapels, die fehlgeschlagen sind, die Zeit überschritten haben, abgebrochen oder nicht begonnen wurden, erneut umwandeln, mit den Einstellungen ihres Stapels.</translation>
    </message>
    <message>
        <source>Converting file %1 of %2</source>
        <translation>Datei %1 von %2 wird umgewandelt</translation>
    </message>
    <message numerus="yes">
        <source>How many files are converted at the same time. For sound files a number near the processor&apos;s cores (%n here) converts a large batch several times faster, since each audio encoder uses one core. For video it gains little: the video encoder already uses all the cores.</source>
        <translation>
            <numerusform>Wie viele Dateien gleichzeitig konvertiert werden. Für Tondateien konvertiert eine Zahl nahe der Zahl der Prozessorkerne (hier %n) einen großen Stapel um ein Mehrfaches schneller, da jeder Audio-Encoder einen Kern nutzt. Für Video bringt es wenig: der Video-Encoder nutzt bereits alle Kerne.</numerusform>
            <numerusform>Wie viele Dateien gleichzeitig konvertiert werden. Für Tondateien konvertiert eine Zahl nahe der Zahl der Prozessorkerne (hier %n) einen großen Stapel um ein Mehrfaches schneller, da jeder Audio-Encoder einen Kern nutzt. Für Video bringt es wenig: der Video-Encoder nutzt bereits alle Kerne.</numerusform>
        </translation>
    </message>
    <message>
        <source>Number of files converted at the same time</source>
        <translation>Anzahl der gleichzeitig konvertierten Dateien</translation>
    </message>
    <message>
        <source>Files &amp;at once:</source>
        <translation>Dateien &amp;gleichzeitig:</translation>
    </message>
    <message>
        <source>Files That Cannot Be Written</source>
        <translation>Dateien, die nicht geschrieben werden können</translation>
    </message>
    <message>
        <source>Go On Without Them</source>
        <translation>Ohne sie fortfahren</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>These files of the batch cannot be written as planned, and would not be converted:</source>
        <translation>Diese Dateien des Stapels können nicht wie geplant geschrieben werden und würden nicht konvertiert:</translation>
    </message>
</context>
<context>
    <name>EncodingThread</name>
    <message>
        <source>FFmpeg not found. Please install FFmpeg and add it to PATH.</source>
        <translation>FFmpeg nicht gefunden. Bitte installieren Sie FFmpeg und nehmen Sie es in PATH auf.</translation>
    </message>
    <message>
        <source>FFmpeg error: </source>
        <translation>FFmpeg-Fehler: </translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Skipped: the output file is also an input file of this batch, so it was left untouched</source>
        <translation>Übersprungen: Die Ausgabedatei ist auch eine Eingabedatei dieses Stapels und bleibt deshalb unverändert</translation>
    </message>
    <message>
        <source>Skipped: another file of this batch writes the same output (%1)</source>
        <translation>Übersprungen: Eine andere Datei dieses Stapels schreibt dieselbe Ausgabedatei (%1)</translation>
    </message>
    <message>
        <source>Cancelled by user</source>
        <translation>Vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Encoding timed out (over 1 hour)</source>
        <translation>Zeitüberschreitung bei der Konvertierung (über 1 Stunde)</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Skipped: its output file already exists</source>
        <translation>Übersprungen: Die Ausgabedatei ist bereits vorhanden</translation>
    </message>
    <message>
        <source>Skipped: the file it would write while converting (%1) is also a file of this batch, so it was left untouched</source>
        <translation>Übersprungen: Die Datei, die beim Konvertieren geschrieben würde (%1), ist auch eine Datei dieses Stapels und bleibt deshalb unverändert</translation>
    </message>
    <message>
        <source>Could not create the output folder: %1</source>
        <translation>Der Ausgabeordner konnte nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>Could not save the converted file under its name: %1</source>
        <translation>Die konvertierte Datei konnte nicht unter ihrem Namen gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Kein Ordner</translation>
    </message>
    <message>
        <source>The converted file keeps today&apos;s date: %1</source>
        <translation>Die konvertierte Datei behält das heutige Datum: %1</translation>
    </message>
</context>
<context>
    <name>EndNotice</name>
    <message>
        <source>1 file converted</source>
        <translation>1 Datei konvertiert</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n Datei konvertiert</numerusform>
            <numerusform>%n Dateien konvertiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n failed</source>
        <translation>
            <numerusform>, %n fehlgeschlagen</numerusform>
            <numerusform>, %n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n skipped</source>
        <translation>
            <numerusform>, %n übersprungen</numerusform>
            <numerusform>, %n übersprungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Konvertierung abgebrochen</translation>
    </message>
    <message numerus="yes">
        <source>, %n not started</source>
        <translation>
            <numerusform>, %n nicht begonnen</numerusform>
            <numerusform>, %n nicht begonnen</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Konvertierung beendet</translation>
    </message>
    <message numerus="yes">
        <source>, %n cancelled</source>
        <translation>
            <numerusform>, %n abgebrochen</numerusform>
            <numerusform>, %n abgebrochen</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion paused</source>
        <translation>Konvertierung pausiert</translation>
    </message>
</context>
<context>
    <name>EndOfBatch</name>
    <message>
        <source>%1 when done: cancelled.</source>
        <translation>%1 nach Abschluss: abgebrochen.</translation>
    </message>
    <message>
        <source>Suspending the computer.</source>
        <translation>Der Computer wird in den Ruhezustand versetzt.</translation>
    </message>
    <message>
        <source>Powering off the computer.</source>
        <translation>Der Computer wird ausgeschaltet.</translation>
    </message>
</context>
<context>
    <name>EntryState</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wird umgewandelt</translation>
    </message>
    <message>
        <source>Converting %1%</source>
        <translation>Wird umgewandelt, %1 %</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Umgewandelt</translation>
    </message>
    <message>
        <source>Converted in %1</source>
        <translation>Umgewandelt in %1</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Timed out</source>
        <translation>Zeit überschritten</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>Nicht begonnen</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>Nicht ausgeführt</translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation>Bereits umgewandelt</translation>
    </message>
    <message>
        <source>disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>folder unreachable</source>
        <translation>Ordner nicht erreichbar</translation>
    </message>
    <message>
        <source>output in use</source>
        <translation>Ausgabe in Verwendung</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
</context>
<context>
    <name>FileDates</name>
    <message>
        <source>the original&apos;s date cannot be read</source>
        <translation>das Datum des Originals lässt sich nicht lesen</translation>
    </message>
</context>
<context>
    <name>FileListPanel</name>
    <message>
        <source>Input Files</source>
        <translation>Eingabedateien</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Zu konvertierende Dateien</translation>
    </message>
    <message>
        <source>The input files of the next batch, converted from top to bottom</source>
        <translation>Die Eingabedateien des nächsten Stapels, von oben nach unten konvertiert</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Add files to the list (%1)</source>
        <translation>Dateien zur Liste hinzufügen (%1)</translation>
    </message>
    <message>
        <source>Media Files (%1);;All Files (*.*)</source>
        <translation>Mediendateien (%1);;Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Select Media Files</source>
        <translation>Mediendateien auswählen</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Add the media files of a folder and of all folders inside it</source>
        <translation>Die Mediendateien eines Ordners und aller Ordner darin hinzufügen</translation>
    </message>
    <message>
        <source>Keep the folders&apos; layout</source>
        <translation>Ordnerstruktur beibehalten</translation>
    </message>
    <message>
        <source>In the output directory, write the files added from a folder into a folder of that folder&apos;s name, with the folders inside it as they are. Files added on their own go straight into the output directory. Only with an output directory chosen.</source>
        <translation>Im Ausgabeordner die aus einem Ordner hinzugefügten Dateien in einen Ordner mit dessen Namen schreiben, mit den Ordnern darin, wie sie sind. Einzeln hinzugefügte Dateien kommen direkt in den Ausgabeordner. Nur mit einem gewählten Ausgabeordner.</translation>
    </message>
    <message>
        <source>Files added from a folder keep its folders inside the output directory</source>
        <translation>Aus einem Ordner hinzugefügte Dateien behalten dessen Ordner im Ausgabeordner</translation>
    </message>
    <message>
        <source>Select a Folder of Media Files</source>
        <translation>Ordner mit Mediendateien auswählen</translation>
    </message>
</context>
<context>
    <name>FileProgress</name>
    <message>
        <source>%1 elapsed</source>
        <translation>%1 vergangen</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · estimating time left</source>
        <translation>%1&#xa0;% · %2 vergangen · Restzeit wird geschätzt</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · almost done</source>
        <translation>%1&#xa0;% · %2 vergangen · fast fertig</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · about %3 left</source>
        <translation>%1&#xa0;% · %2 vergangen · noch etwa %3</translation>
    </message>
    <message>
        <source>100% · done in %1</source>
        <translation>100&#xa0;% · fertig in %1</translation>
    </message>
    <message>
        <source>Stopped after %1</source>
        <translation>Abgebrochen nach %1</translation>
    </message>
    <message>
        <source>Stopped at %1% after %2</source>
        <translation>Abgebrochen bei %1&#xa0;% nach %2</translation>
    </message>
</context>
<context>
    <name>OutputProblem</name>
    <message>
        <source>the name “%1” is kept by Windows for a device</source>
        <translation>der Name „%1“ ist unter Windows einem Gerät vorbehalten</translation>
    </message>
    <message>
        <source>the name “%1” ends with a dot or a space</source>
        <translation>der Name „%1“ endet mit einem Punkt oder Leerzeichen</translation>
    </message>
    <message>
        <source>the name “%1” holds the character %2</source>
        <translation>der Name „%1“ enthält das Zeichen %2</translation>
    </message>
    <message>
        <source>the name “%1” holds a control character</source>
        <translation>der Name „%1“ enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>the name “%1” is too long for the output&apos;s file system</source>
        <translation>der Name „%1“ ist für das Dateisystem der Ausgabe zu lang</translation>
    </message>
    <message>
        <source>the folder name “%1” is too long for the output&apos;s file system</source>
        <translation>der Ordnername „%1“ ist für das Dateisystem der Ausgabe zu lang</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Übersprungen: %1</translation>
    </message>
    <message>
        <source>its output would be written inside %1, among the files this batch converts</source>
        <translation>seine Ausgabe würde in %1 geschrieben, zwischen die Dateien, die dieser Stapel konvertiert</translation>
    </message>
    <message>
        <source>its output&apos;s path is too long for the output&apos;s file system</source>
        <translation>der Pfad seiner Ausgabe ist für das Dateisystem der Ausgabe zu lang</translation>
    </message>
    <message>
        <source>another file of this batch writes the same output (%1)</source>
        <translation>eine andere Datei dieses Stapels schreibt dieselbe Ausgabedatei (%1)</translation>
    </message>
    <message>
        <source>another file of this batch writes %1, which the output&apos;s file system takes for the same name (%2)</source>
        <translation>eine andere Datei dieses Stapels schreibt %1, was das Dateisystem der Ausgabe für denselben Namen hält (%2)</translation>
    </message>
</context>
<context>
    <name>PowerActions</name>
    <message>
        <source>The login manager cannot be reached.</source>
        <translation>Die Sitzungsverwaltung ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>This system offers no way to do this.</source>
        <translation>Dieses System bietet dafür keinen Weg.</translation>
    </message>
</context>
<context>
    <name>PowerPanel</name>
    <message>
        <source>Pause when the battery is low</source>
        <translation>Pausieren, wenn der Akku schwach ist</translation>
    </message>
    <message>
        <source>While the computer runs on its battery, pause the batch once the battery is low, before the file being converted is lost, and go on by itself when the power is connected again. On at every start.</source>
        <translation>Läuft der Computer mit Akku, den Stapel pausieren, sobald der Akku schwach ist, bevor die gerade konvertierte Datei verloren geht, und von selbst fortsetzen, wenn der Strom wieder angeschlossen ist. Bei jedem Start eingeschaltet.</translation>
    </message>
    <message>
        <source>What Tarnwhistle does once the batch has ended by itself (not after &quot;Cancel&quot;), after a countdown that can be cancelled: for this run of Tarnwhistle only, never remembered. &quot;Suspend&quot; and &quot;Power off&quot; are offered where the system allows them without a password. Before &quot;Quit&quot; and &quot;Power off&quot; the batch&apos;s log is saved as a file in the output folder.</source>
        <translation>Was Tarnwhistle tut, sobald der Stapel von selbst zu Ende ist (nicht nach „Abbrechen“), nach einem Countdown, der sich abbrechen lässt: nur für diesen Lauf von Tarnwhistle, nie gespeichert. „Ruhezustand“ und „Ausschalten“ werden angeboten, wo das System sie ohne Passwort erlaubt. Vor „Tarnwhistle beenden“ und „Ausschalten“ wird das Protokoll des Stapels als Datei im Ausgabeordner gespeichert.</translation>
    </message>
    <message>
        <source>When do&amp;ne:</source>
        <translation>&amp;Wenn fertig:</translation>
    </message>
</context>
<context>
    <name>ProbeResult</name>
    <message>
        <source>video %1×%2 %3</source>
        <translation>Video %1×%2 %3</translation>
    </message>
    <message>
        <source>video %1</source>
        <translation>Video %1</translation>
    </message>
    <message>
        <source>audio %1</source>
        <translation>Audio %1</translation>
    </message>
    <message>
        <source>audio %1 %2 kHz</source>
        <translation>Audio %1 %2 kHz</translation>
    </message>
    <message>
        <source>ffprobe stopped unexpectedly</source>
        <translation>ffprobe wurde unerwartet beendet</translation>
    </message>
    <message>
        <source>ffprobe ended with exit code %1</source>
        <translation>ffprobe endete mit dem Exit-Code %1</translation>
    </message>
    <message>
        <source>no audio or video stream</source>
        <translation>kein Audio- oder Videostrom</translation>
    </message>
    <message>
        <source>not a media file: %1</source>
        <translation>keine Mediendatei: %1</translation>
    </message>
    <message>
        <source>ffprobe took too long</source>
        <translation>ffprobe hat zu lange gebraucht</translation>
    </message>
    <message>
        <source>ffprobe not found</source>
        <translation>ffprobe nicht gefunden</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Fortschritt des Stapels</translation>
    </message>
    <message>
        <source>How many files of the batch have been dealt with</source>
        <translation>Wie viele Dateien des Stapels bereits erledigt sind</translation>
    </message>
    <message>
        <source>About how long the whole batch still needs: each file weighed by its length (by its size until FFmpeg has read it), at the pace of the files converted so far. Paused time does not count.</source>
        <translation>Wie lange der ganze Stapel noch ungefähr braucht: jede Datei gewichtet nach ihrer Länge (nach ihrer Größe, bis FFmpeg sie gelesen hat), beim Tempo der bisher konvertierten Dateien. Pausierte Zeit zählt nicht.</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>What happened to each file of the batch</source>
        <translation>Was mit jeder Datei des Stapels geschehen ist</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Progress of the current file</source>
        <translation>Fortschritt der aktuellen Datei</translation>
    </message>
    <message>
        <source>How far the file being converted has got, how long it has taken so far and about how long it still needs: mostly at the pace of the last half minute, blended with the whole file&apos;s. A file runs as long as it needs; only an FFmpeg that has made no progress for an hour is stopped.</source>
        <translation>Wie weit die Datei ist, die gerade umgewandelt wird, wie lange sie bisher gedauert hat und wie lange sie ungefähr noch braucht: vor allem nach dem Tempo der letzten halben Minute, gemischt mit dem der ganzen Datei. Eine Datei läuft so lange wie nötig; nur ein FFmpeg, das eine Stunde lang nicht vorangekommen ist, wird beendet.</translation>
    </message>
    <message>
        <source>Time left in the batch, shown while a batch runs</source>
        <translation>Restzeit des Stapels, angezeigt, während ein Stapel läuft</translation>
    </message>
    <message>
        <source>Time of the current file, shown while a file converts</source>
        <translation>Zeit der aktuellen Datei, angezeigt, während eine Datei konvertiert wird</translation>
    </message>
</context>
<context>
    <name>QueueView</name>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>SettingsPanel</name>
    <message>
        <source>Output &amp;Format:</source>
        <translation>Ausgabe&amp;format:</translation>
    </message>
    <message>
        <source>Audio Only (Extract/Convert)</source>
        <translation>Nur Audio (extrahieren/konvertieren)</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>Audioeinstellungen</translation>
    </message>
    <message>
        <source> kbps</source>
        <translation> kbit/s</translation>
    </message>
    <message>
        <source>Audio &amp;Codec:</source>
        <translation>Audio&amp;codec:</translation>
    </message>
    <message>
        <source>Bit &amp;Depth:</source>
        <translation>Bit&amp;tiefe:</translation>
    </message>
    <message>
        <source>&amp;Sample Rate:</source>
        <translation>&amp;Abtastrate:</translation>
    </message>
    <message>
        <source>Audio &amp;Bitrate:</source>
        <translation>Audio&amp;bitrate:</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>Videoeinstellungen</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>720p</source>
        <translation>720p</translation>
    </message>
    <message>
        <source>1080p</source>
        <translation>1080p</translation>
    </message>
    <message>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <source>Set the width to %1 and the height to %2</source>
        <translation>Breite auf %1 und Höhe auf %2 setzen</translation>
    </message>
    <message>
        <source>&amp;Video Codec:</source>
        <translation>&amp;Videocodec:</translation>
    </message>
    <message>
        <source>Video Bi&amp;trate:</source>
        <translation>Videob&amp;itrate:</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>B&amp;reite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
    <message>
        <source>Frame &amp;Rate:</source>
        <translation>Bi&amp;ldrate:</translation>
    </message>
    <message>
        <source>Leave the video out and write the audio alone. MP3 output is always audio only. Switching this on or off puts the output format&apos;s default codecs back.</source>
        <translation>Das Video weglassen und nur das Audio schreiben. MP3-Ausgabe ist immer nur Audio. Beim Ein- oder Ausschalten werden die Standardcodecs des Ausgabeformats wieder eingestellt.</translation>
    </message>
    <message>
        <source>Sample format of the uncompressed audio in WAV and AIFF output: 8-bit unsigned, 16-, 24- or 32-bit integer, or 32f (32-bit floating point). Other formats, FLAC included, ignore it.</source>
        <translation>Sampleformat des unkomprimierten Audios in WAV- und AIFF-Ausgabe: 8 Bit ohne Vorzeichen, 16-, 24- oder 32-Bit-Ganzzahl oder 32f (32-Bit-Gleitkomma). Andere Formate, auch FLAC, verwenden diese Einstellung nicht.</translation>
    </message>
    <message>
        <source>The video encoder. &quot;copy&quot; keeps the video stream exactly as it is, without re-encoding it (fast and lossless; the video bitrate is not used). A copy with a width, height or frame rate set is re-encoded with libx264 instead, because a copied stream cannot be resized or re-timed.</source>
        <translation>Der Videoencoder. „copy“ übernimmt den Videostream unverändert, ohne ihn neu zu codieren (schnell und verlustfrei; die Videobitrate wird nicht verwendet). Ist bei „copy“ eine Breite, Höhe oder Bildrate eingestellt, wird stattdessen mit libx264 neu codiert, denn ein kopierter Stream lässt sich weder in der Größe noch in der Bildrate ändern.</translation>
    </message>
    <message>
        <source>&quot;Original&quot; keeps the source&apos;s size. Set both width and height to resize; one of them alone does not resize.</source>
        <translation>„Original“ behält die Größe der Quelle bei. Stellen Sie Breite und Höhe ein, um die Größe zu ändern; eine der beiden allein ändert sie nicht.</translation>
    </message>
    <message>
        <source>&quot;Original&quot; keeps the source&apos;s frame rate.</source>
        <translation>„Original“ behält die Bildrate der Quelle bei.</translation>
    </message>
    <message>
        <source>Keep all tracks, subtitles and tags</source>
        <translation>Alle Spuren, Untertitel und Tags behalten</translation>
    </message>
    <message>
        <source>Convert every video and audio track of each file, its subtitles, chapters, tags and cover, as far as the output format can hold them. What it cannot hold is said for each file in the log and in the file&apos;s tooltip.</source>
        <translation>Jede Video- und Tonspur jeder Datei umwandeln, dazu ihre Untertitel, Kapitel, Tags und ihr Cover, soweit das Ausgabeformat sie aufnehmen kann. Was es nicht aufnehmen kann, steht für jede Datei im Protokoll und in ihrem Tooltip.</translation>
    </message>
    <message>
        <source>Not available: ffprobe, which comes with FFmpeg, was not found, and without it Tarnwhistle cannot tell which tracks a file holds.</source>
        <translation>Nicht verfügbar: ffprobe, das mit FFmpeg kommt, wurde nicht gefunden, und ohne es kann Tarnwhistle nicht sagen, welche Spuren eine Datei enthält.</translation>
    </message>
    <message>
        <source>Keep the originals&apos; dates</source>
        <translation>Datum der Originale behalten</translation>
    </message>
    <message>
        <source>Give each converted file the modification time of its original, so that a library sorted by date keeps its order.</source>
        <translation>Jeder konvertierten Datei die Änderungszeit ihres Originals geben, damit eine nach Datum sortierte Sammlung ihre Ordnung behält.</translation>
    </message>
</context>
<context>
    <name>StreamPlan</name>
    <message>
        <source>1 video track</source>
        <translation>1 Videospur</translation>
    </message>
    <message>
        <source>%1 video tracks</source>
        <translation>%1 Videospuren</translation>
    </message>
    <message>
        <source>1 audio track</source>
        <translation>1 Tonspur</translation>
    </message>
    <message>
        <source>%1 audio tracks</source>
        <translation>%1 Tonspuren</translation>
    </message>
    <message>
        <source>1 subtitle</source>
        <translation>1 Untertitel</translation>
    </message>
    <message>
        <source>%1 subtitles</source>
        <translation>%1 Untertitel</translation>
    </message>
    <message>
        <source>1 image subtitle</source>
        <translation>1 Bild-Untertitel</translation>
    </message>
    <message>
        <source>%1 image subtitles</source>
        <translation>%1 Bild-Untertitel</translation>
    </message>
    <message>
        <source>1 attachment</source>
        <translation>1 Anhang</translation>
    </message>
    <message>
        <source>%1 attachments</source>
        <translation>%1 Anhänge</translation>
    </message>
    <message>
        <source>1 data stream</source>
        <translation>1 Datenstrom</translation>
    </message>
    <message>
        <source>%1 data streams</source>
        <translation>%1 Datenströme</translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation>1 Kapitel</translation>
    </message>
    <message>
        <source>%1 chapters</source>
        <translation>%1 Kapitel</translation>
    </message>
    <message>
        <source>%1 (%2 holds one)</source>
        <translation>%1 (%2 fasst nur eine)</translation>
    </message>
    <message>
        <source>%1 (%2 holds none)</source>
        <translation>%1 (%2 fasst keine)</translation>
    </message>
    <message>
        <source>%1 (%2 holds text subtitles only)</source>
        <translation>%1 (%2 fasst nur Text-Untertitel)</translation>
    </message>
    <message>
        <source>the cover (%1 takes none as FFmpeg writes it)</source>
        <translation>das Cover (%1 nimmt keines auf, wie FFmpeg es schreibt)</translation>
    </message>
    <message>
        <source>%1 (only mkv holds them)</source>
        <translation>%1 (nur mkv fasst sie)</translation>
    </message>
    <message>
        <source>%1 (never converted)</source>
        <translation>%1 (nie umgewandelt)</translation>
    </message>
    <message>
        <source>tags (%1 holds none)</source>
        <translation>Tags (%1 fasst keine)</translation>
    </message>
    <message>
        <source>track titles (%1 keeps none)</source>
        <translation>Spurtitel (%1 behält keine)</translation>
    </message>
    <message>
        <source>%1 (FFmpeg refused it: %2)</source>
        <translation>%1 (FFmpeg hat abgelehnt: %2)</translation>
    </message>
    <message>
        <source>video %1</source>
        <translation>Video %1</translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <translation>%1 als %2</translation>
    </message>
    <message>
        <source>the cover</source>
        <translation>das Cover</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>FFmpeg refused to keep %1 (%2): converting again without it.</source>
        <translation>FFmpeg hat abgelehnt, %1 zu behalten (%2): neue Umwandlung ohne.</translation>
    </message>
    <message>
        <source>FFmpeg refused to keep all the file holds (%1): converting again with the streams FFmpeg chooses.</source>
        <translation>FFmpeg hat abgelehnt, alles zu behalten, was die Datei enthält (%1): neue Umwandlung mit den Strömen, die FFmpeg wählt.</translation>
    </message>
    <message>
        <source>Kept: the streams FFmpeg chose by itself, one of each kind.</source>
        <translation>Behalten: die Ströme, die FFmpeg selbst gewählt hat, einer je Art.</translation>
    </message>
    <message>
        <source>a video track</source>
        <translation>eine Videospur</translation>
    </message>
    <message>
        <source>an audio track</source>
        <translation>eine Tonspur</translation>
    </message>
    <message>
        <source>a subtitle</source>
        <translation>einen Untertitel</translation>
    </message>
    <message>
        <source>an attachment</source>
        <translation>einen Anhang</translation>
    </message>
    <message>
        <source>Not known what the file holds, so FFmpeg chose its streams.</source>
        <translation>Unbekannt, was die Datei enthält, also hat FFmpeg ihre Ströme gewählt.</translation>
    </message>
    <message>
        <source>Not known what the file holds (%1), so FFmpeg chose its streams.</source>
        <translation>Unbekannt, was die Datei enthält (%1), also hat FFmpeg ihre Ströme gewählt.</translation>
    </message>
    <message>
        <source>Kept: nothing.</source>
        <translation>Behalten: nichts.</translation>
    </message>
    <message>
        <source>Kept: %1.</source>
        <translation>Behalten: %1.</translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation>Weggelassen: %1.</translation>
    </message>
</context>
<context>
    <name>WhenDone</name>
    <message>
        <source>Do nothing</source>
        <translation>Nichts tun</translation>
    </message>
    <message>
        <source>Quit Tarnwhistle</source>
        <translation>Tarnwhistle beenden</translation>
    </message>
    <message>
        <source>Suspend</source>
        <translation>Ruhezustand</translation>
    </message>
    <message>
        <source>Power off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Tarnwhistle will power off the computer in 1 second.</source>
        <translation>Tarnwhistle schaltet den Computer in 1 Sekunde aus.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will power off the computer in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle schaltet den Computer in %n Sekunde aus.</numerusform>
            <numerusform>Tarnwhistle schaltet den Computer in %n Sekunden aus.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tarnwhistle will suspend the computer in 1 second.</source>
        <translation>Tarnwhistle versetzt den Computer in 1 Sekunde in den Ruhezustand.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will suspend the computer in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle versetzt den Computer in %n Sekunde in den Ruhezustand.</numerusform>
            <numerusform>Tarnwhistle versetzt den Computer in %n Sekunden in den Ruhezustand.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tarnwhistle will quit in 1 second.</source>
        <translation>Tarnwhistle wird in 1 Sekunde beendet.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will quit in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle wird in %n Sekunde beendet.</numerusform>
            <numerusform>Tarnwhistle wird in %n Sekunden beendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Power Off Now</source>
        <translation>Jetzt ausschalten</translation>
    </message>
    <message>
        <source>Suspend Now</source>
        <translation>Jetzt Ruhezustand</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Jetzt beenden</translation>
    </message>
    <message>
        <source>The batch&apos;s log has been saved as %1.</source>
        <translation>Das Protokoll des Stapels wurde als %1 gespeichert.</translation>
    </message>
    <message>
        <source>The batch&apos;s log could not be saved as %1: %2</source>
        <translation>Das Protokoll des Stapels konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Paused: the battery is low. Connect the power to go on.</source>
        <translation>Pausiert: Der Akku ist schwach. Schließen Sie den Strom an, um fortzufahren.</translation>
    </message>
    <message>
        <source>Paused: the battery is low (%1 %). Connect the power to go on.</source>
        <translation>Pausiert: Der Akku ist schwach (%1 %). Schließen Sie den Strom an, um fortzufahren.</translation>
    </message>
</context>
</TS>
